# Helpers shared by the folder CMakeLists.

# kupon_glob_sources(<var> <folder>): every .cpp of one folder (not recursive).
function(kupon_glob_sources var folder)
  file(GLOB _src CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${var} ${_src} PARENT_SCOPE)
endfunction()

# kupon_test(<name> SOURCES_DIR <dir> LIBS <libs...> [QT])
# One GoogleTest executable per test folder; QT tests get the offscreen
# platform set before QApplication (see tests/support/qt_main.cpp).
function(kupon_test name)
  cmake_parse_arguments(T "QT" "SOURCES_DIR" "LIBS" ${ARGN})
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
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KUPON_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KUPON_BINARY_DIR="${CMAKE_BINARY_DIR}"
    KUPON_PYTHON="${KUPON_PYTHON}")
  gtest_discover_tests(${name} NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
