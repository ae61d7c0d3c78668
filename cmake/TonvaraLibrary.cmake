# Each library exports only its own include folder, so a header of a library it does not link
# cannot be reached; its headers are also listed as sources, for moc and for IDEs.
function(tonvara_library_headers target)
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h)
    target_sources(${target} PRIVATE ${headers})
endfunction()
