# Helpers shared by the folder CMakeLists.

# kupon_glob_sources(<var> <folder>): every .cpp of one folder (not recursive).
function(kupon_glob_sources var folder)
  file(GLOB _src CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${var} ${_src} PARENT_SCOPE)
endfunction()

# kupon_test(<name> SOURCES_DIR <dir> LIBS <libs...> [QT] [SCREEN <width>x<height>])
# One GoogleTest executable per test folder; QT tests get the offscreen
# platform set before QApplication (see tests/support/qt_main.cpp), with one screen
# of the given size when SCREEN is given (the offscreen default otherwise).
function(kupon_test name)
  cmake_parse_arguments(T "QT" "SOURCES_DIR;SCREEN" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${T_SOURCES_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  if(T_QT)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/qt_main.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Qt6::Widgets Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  set(_platform "offscreen")
  if(T_SCREEN)
    string(REGEX MATCH "^([0-9]+)x([0-9]+)$" _size "${T_SCREEN}")
    if(NOT _size)
      message(FATAL_ERROR "kupon_test(${name}): SCREEN ${T_SCREEN} is not <width>x<height>")
    endif()
    set(_config ${CMAKE_CURRENT_BINARY_DIR}/${name}-screen.json)
    file(WRITE ${_config} "{\"screens\": [{\"name\": \"\", \"x\": 0, \"y\": 0, \"width\": ${CMAKE_MATCH_1}, "
                          "\"height\": ${CMAKE_MATCH_2}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1.0}]}\n")
    set(_platform "offscreen:configfile=${_config}")
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KUPON_TEST_PLATFORM="${_platform}"
    KUPON_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KUPON_BINARY_DIR="${CMAKE_BINARY_DIR}"
    KUPON_PYTHON="${KUPON_PYTHON}")
  gtest_discover_tests(${name} NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${_platform}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# kupon_under_x_test(<name> <test program> <gtest filter>): the tests of the filter in a real X
# server (tests/support/under_x.sh), once with no window manager (<name>.none) and once under
# openbox (<name>.openbox); skipped where either is missing.
function(kupon_under_x_test name program filter)
  foreach(_manager none openbox)
    add_test(NAME ${name}.${_manager}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/under_x.sh $<TARGET_FILE:${program}> ${_manager} "${filter}")
    set_tests_properties(${name}.${_manager} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()
endfunction()

# kupon_programs_carry_the_runtime(): after every target is made, each executable of the
# build (the programs, the test programs, the benchmarks) that links the runtime links it
# whole, every object of it, and exports its functions to what it loads. The report engine
# calls runtime functions the program itself may never call, and they are bound to the
# program's own at load time: one copy of the runtime, and of its process state, in the
# process, and no runtime library to find anywhere. The whole archive is named once, ahead of
# the program's objects; where the runtime stands again among the libraries the linker finds
# every symbol of it already there and takes nothing more from it.
function(kupon_programs_carry_the_runtime)
  kupon_targets_below(${CMAKE_SOURCE_DIR} _targets)
  foreach(t ${_targets})
    get_target_property(_type ${t} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      kupon_links_target(${t} kupon_runtime _links)
      if(_links)
        set_target_properties(${t} PROPERTIES ENABLE_EXPORTS ON)
        target_link_options(${t} PRIVATE
          "SHELL:LINKER:--whole-archive $<TARGET_FILE:kupon_runtime> LINKER:--no-whole-archive")
      endif()
    endif()
  endforeach()
endfunction()

# kupon_links_target(<target> <wanted> <var>): whether <target> links <wanted>, itself or through
# the libraries it links.
function(kupon_links_target target wanted var)
  set(_seen "")
  set(_queue ${target})
  set(_found OFF)
  while(_queue)
    list(POP_FRONT _queue _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    if(_t STREQUAL wanted)
      set(_found ON)
      break()
    endif()
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    get_target_property(_interface ${_t} INTERFACE_LINK_LIBRARIES)
    foreach(l ${_libs} ${_interface})
      if(TARGET ${l})
        list(APPEND _queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${var} ${_found} PARENT_SCOPE)
endfunction()

# kupon_run_path_test(): after every target is made, the test that reads the run path of each
# program and library of the build (readelf) and the one an installed copy would get (the
# targets' INSTALL_RPATH), and fails on an element that names the build tree or the checkout,
# a folder a terminal user may write, or the current or a relative folder. It also reads the
# program folder's files: the programs and the engine need no library of ours, and every
# function the engine calls that the system's libraries do not give is one each program
# exports. build/run_paths.txt lists, one target a line, its file and its install run path.
function(kupon_run_path_test)
  kupon_targets_below(${CMAKE_SOURCE_DIR} _targets)
  set(_lines "")
  foreach(t ${_targets})
    get_target_property(_type ${t} TYPE)
    if(_type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      string(APPEND _lines "$<TARGET_FILE:${t}>\t$<TARGET_PROPERTY:${t},INSTALL_RPATH>\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/run_paths.txt CONTENT "${_lines}")
  add_test(NAME RunPath.NoBuildTreeNoFolderOthersMayWrite
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/run_path_test.sh ${CMAKE_BINARY_DIR}/run_paths.txt
                   ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                   $<TARGET_FILE:reportengine> $<TARGET_FILE:KUPON1> $<TARGET_FILE:KUPON1_prenos>
                   $<TARGET_FILE:database_change>)
endfunction()

# kupon_targets_below(<folder> <var>): the targets made in a source folder and below it.
function(kupon_targets_below folder var)
  get_property(_targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(s ${_subfolders})
    kupon_targets_below(${s} _below)
    list(APPEND _targets ${_below})
  endforeach()
  set(${var} ${_targets} PARENT_SCOPE)
endfunction()
