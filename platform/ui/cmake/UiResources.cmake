# ui_add_resources(<target> NAME <module> SCRIPT <file.rc> [FILES <file> ...])
#
# Compiles a resource script and the bitmaps and icons it names into
# <target>. The generated source registers the module when the program or
# shared library starts, and also defines `void uiRegisterResources_<module>()`
# for static libraries, whose unreferenced objects the linker may drop: call
# it once before the first look-up. FILES, relative to the script's folder,
# defaults to every quoted file name on the script's BITMAP and ICON lines.
set(UI_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/UiEmbed.cmake CACHE INTERNAL "")

function(ui_add_resources target)
  cmake_parse_arguments(R "" "NAME;SCRIPT" "FILES" ${ARGN})
  if(NOT R_NAME OR NOT R_SCRIPT)
    message(FATAL_ERROR "ui_add_resources: NAME and SCRIPT are required")
  endif()
  get_filename_component(script ${R_SCRIPT} ABSOLUTE)
  get_filename_component(folder ${script} DIRECTORY)
  if(NOT R_FILES)
    file(STRINGS ${script} lines REGEX "^[ \t]*(BITMAP|ICON)[ \t]")
    foreach(line ${lines})
      if(line MATCHES "\"([^\"]+)\"")
        list(APPEND R_FILES ${CMAKE_MATCH_1})
      endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  endif()
  set(deps ${script})
  foreach(f ${R_FILES})
    list(APPEND deps ${folder}/${f})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/ui_resources_${R_NAME}.cpp)
  string(REPLACE ";" "|" files_arg "${R_FILES}")
  add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DMODULE=${R_NAME} -DSCRIPT=${script}
              "-DFILES=${files_arg}" -P ${UI_EMBED_SCRIPT}
      DEPENDS ${deps} ${UI_EMBED_SCRIPT}
      COMMENT "Embedding resources of module ${R_NAME}"
      VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE platform_ui)
endfunction()
