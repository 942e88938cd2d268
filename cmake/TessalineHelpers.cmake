# Shared build helpers. Every subsystem folder is one static library made
# from all of its sources; every tests/<folder>/tst_*.cpp is one test.

# No precompiled headers: under the sanitizers each one is some 400 MB, which
# costs more disk and cache than it saves on a two-core build.

# tessaline_library(<name> [WIDGETS] LINK <libs...>)
function(tessaline_library name)
  cmake_parse_arguments(A "WIDGETS" "" "LINK;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${ex}$")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${A_LINK})
  if(A_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Gui Qt6::Widgets)
  endif()
  set_property(GLOBAL APPEND PROPERTY TESSALINE_LIBS ${name})
endfunction()

# tessaline_tests(LINK <libs...> [ENV <VAR=value>...] [TIMEOUT <s>])
# Registers one CTest test per tst_*.cpp in the current folder. Each test
# gets an isolated HOME and XDG folders and runs on the offscreen platform.
function(tessaline_tests)
  cmake_parse_arguments(A "" "TIMEOUT" "LINK;ENV" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tsts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(t ${tsts})
    get_filename_component(n ${t} NAME_WE)
    set(exe ${folder}_${n})
    add_executable(${exe} ${t})
    target_link_libraries(${exe} PRIVATE Qt6::Test tessaline_testsupport ${A_LINK})
    set(home ${CMAKE_BINARY_DIR}/testhome/${exe})
    file(MAKE_DIRECTORY ${home} ${home}/config ${home}/data ${home}/runtime)
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      TIMEOUT ${A_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_RUNTIME_DIR=${home}/runtime;TESSALINE_SOURCE_DIR=${PROJECT_SOURCE_DIR};TESSALINE_PEERS=${PROJECT_SOURCE_DIR}/tests/peers;TESSALINE_BUILD_DIR=${CMAKE_BINARY_DIR};TESSALINE_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;${A_ENV}")
  endforeach()
endfunction()

# tessaline_xvfb_test(<test target> <test function>)
# Registers the test function of a test target once more, on a real X
# server (Xvfb), where fonts and widgets are drawn by the xcb platform as on
# a desktop. Nothing when xvfb-run is missing.
function(tessaline_xvfb_test target func)
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    return()
  endif()
  set(name ${target}_xvfb)
  set(xhome ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${xhome} ${xhome}/config ${xhome}/data ${xhome}/runtime)
  add_test(NAME ${name}
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${target}> ${func})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;HOME=${xhome};XDG_CONFIG_HOME=${xhome}/config;XDG_DATA_HOME=${xhome}/data;XDG_RUNTIME_DIR=${xhome}/runtime;TESSALINE_SOURCE_DIR=${PROJECT_SOURCE_DIR};TESSALINE_BUILD_DIR=${CMAKE_BINARY_DIR};TESSALINE_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
endfunction()
