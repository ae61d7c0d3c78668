# Debian's hardening for every optimised build (Release, RelWithDebInfo, MinSizeRel), so that the
# package, `./scripts/run`, `cmake --install` and the tests all use the same program: the flags
# dpkg-buildflags gives with every hardening feature on (stack protector, _FORTIFY_SOURCE,
# format checks, RELRO and immediate binding), or their usual values where dpkg-buildflags is
# missing. _FORTIFY_SOURCE needs optimisation, and the sanitizer and fuzzing builds bring
# checks of their own, so those builds and Debug go without.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

option(TONVARA_HARDENING "Build optimised programs with Debian's hardening flags" ON)

function(tonvara_dpkg_buildflags out_var)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${dpkg_buildflags} --get ${ARGN}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${ARGN} failed with status ${status}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

function(tonvara_enable_hardening)
    find_program(dpkg_buildflags dpkg-buildflags)
    if(dpkg_buildflags)
        tonvara_dpkg_buildflags(compile_flags CPPFLAGS)
        tonvara_dpkg_buildflags(cxx_flags CXXFLAGS)
        tonvara_dpkg_buildflags(link_flags LDFLAGS)
        list(APPEND compile_flags ${cxx_flags})
        # Optimisation and debug information are the build type's to choose; the path map makes
        # packages reproducible but would send a developer's debugger to the wrong folder.
        list(FILTER compile_flags EXCLUDE REGEX "^-(O|g|ffile-prefix-map=|fdebug-prefix-map=)")
    else()
        set(compile_flags -fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wformat
                          -Werror=format-security)
        set(link_flags -Wl,-z,relro -Wl,-z,now)
    endif()
    # Debian enables these on amd64 from its release after 12 on, and hardening-check asks for
    # them already; older dpkg-buildflags do not give them.
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "TONVARA_HAS${flag}" supported)
        check_cxx_compiler_flag(${flag} ${supported})
        if(${supported} AND NOT flag IN_LIST compile_flags)
            list(APPEND compile_flags ${flag})
        endif()
    endforeach()

    set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    add_compile_options("$<${optimised}:${compile_flags}>")
    add_link_options("$<${optimised}:${link_flags}>")
    # Debian's compiler makes position-independent executables by itself; this asks every
    # other compiler for them too.
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)
endfunction()

if(TONVARA_HARDENING AND NOT TONVARA_SANITIZE AND NOT TONVARA_FUZZ)
    tonvara_enable_hardening()
endif()
