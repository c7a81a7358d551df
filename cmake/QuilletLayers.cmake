# The two layers of the program. base/ holds everything that runs without a
# display: its libraries link Qt Core, Network, Sql, Concurrent and Gui, never
# a widget library. gui/ holds the windows. Both include headers by their
# folder ("engine/uURLWorker.h") from the layer's root.

set(QUILLET_WIDGET_LIBRARIES Qt6::Widgets Qt6::Charts Qt6::PrintSupport Qt6::OpenGLWidgets
    QScintilla::QScintilla Qt6::Test)

# quillet_base_library(NAME SOURCES files... [PUBLIC libs...] [PRIVATE libs...])
function(quillet_base_library name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/base)
  target_link_libraries(${name} PUBLIC quillet_build_options ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  set_property(GLOBAL APPEND PROPERTY QUILLET_BASE_TARGETS ${name})
  foreach(source ${L_SOURCES})
    set_property(GLOBAL APPEND PROPERTY QUILLET_BASE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
endfunction()

# quillet_gui_library(NAME SOURCES files... [PUBLIC libs...] [PRIVATE libs...])
function(quillet_gui_library name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/gui)
  target_link_libraries(${name} PUBLIC quillet_build_options ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()

# Every target that target links, directly or through others.
function(quillet_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      # Names inside generator expressions ($<LINK_ONLY:Qt6::Gui>) count too.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
      string(REGEX REPLACE "^::@\\([^)]*\\)::" "" link "${link}")
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configuration when a base library or the command-line program
# links a widget library or a gui/ library, and adds a build step that fails
# when a source file under base/ includes a header of a widget library.
function(quillet_check_layers)
  get_property(targets GLOBAL PROPERTY QUILLET_BASE_TARGETS)
  list(APPEND targets quillet-cli)
  foreach(target ${targets})
    quillet_link_closure(${target} closure)
    foreach(link ${closure})
      if(link IN_LIST QUILLET_WIDGET_LIBRARIES OR link MATCHES "^quillet_gui_")
        message(FATAL_ERROR "${target} links ${link}: base/ and quillet-cli must not link widgets")
      endif()
    endforeach()
  endforeach()

  set(widget_include_dirs)
  foreach(lib Qt6::Widgets Qt6::Charts Qt6::PrintSupport Qt6::OpenGLWidgets QScintilla::QScintilla)
    if(TARGET ${lib})
      get_target_property(dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
      foreach(dir ${dirs})
        # Only the module's own folder (QtWidgets/), not the Qt root it also names.
        if(dir MATCHES "/(QtWidgets|QtCharts|QtPrintSupport|QtOpenGLWidgets|Qsci)$")
          list(APPEND widget_include_dirs ${dir})
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES widget_include_dirs)
  get_property(sources GLOBAL PROPERTY QUILLET_BASE_SOURCES)
  set(stamp ${CMAKE_BINARY_DIR}/quillet_base_includes.stamp)
  string(REPLACE ";" "|" sources_arg "${sources}")
  string(REPLACE ";" "|" dirs_arg "${widget_include_dirs}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DSOURCES=${sources_arg}" "-DWIDGET_DIRS=${dirs_arg}" -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckBaseIncludes.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckBaseIncludes.cmake
    COMMENT "Checking that base/ includes no widget header"
    VERBATIM)
  add_custom_target(quillet_base_includes ALL DEPENDS ${stamp})
endfunction()
