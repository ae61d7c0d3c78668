# A hundred test programs link against Qt with debug information; GNU gold (part of binutils,
# so always at hand with the compiler) links them in about half the time of the default linker,
# which counts in every build a change has to pass.
include(CheckLinkerFlag)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    check_linker_flag(CXX -fuse-ld=gold TONVARA_HAVE_GOLD)
    if(TONVARA_HAVE_GOLD)
        add_link_options(-fuse-ld=gold)
    endif()
endif()
