# Shared build helpers. Every subsystem folder is one static library made
# from all of its sources; every tests/<folder>/tst_*.cpp is one test.

# tessaline_library(<name> [WIDGETS | HEADLESS] [ONLY <files...>] [EXCLUDE <files...>]
#                   LINK <libs...>)
# ONLY takes the named files of the folder instead of all of them. A
# HEADLESS library may reach Qt Core and Network but never Gui or Widgets,
# through none of its links: the configure step fails if one does, so an
# engine cannot come to depend on a window.
function(tessaline_library name)
  cmake_parse_arguments(A "WIDGETS;HEADLESS" "" "LINK;EXCLUDE;ONLY" ${ARGN})
  if(A_ONLY)
    list(TRANSFORM A_ONLY PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${ex}$")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${A_LINK})
  if(A_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Gui Qt6::Widgets)
    set_property(GLOBAL APPEND PROPERTY TESSALINE_WIDGET_LIBS ${name})
    tessaline_library_pch(${name} Widgets Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
  set_property(GLOBAL APPEND PROPERTY TESSALINE_LIBS ${name})
  if(A_HEADLESS)
    # Checked once every folder is configured, when all links are known.
    cmake_language(EVAL CODE "
      cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL tessaline_check_headless [[${name}]])")
  endif()
endfunction()

# tessaline_library_pch(<library> <kind> <Qt targets...>)
# The Qt headers are parsed once for all libraries of a kind: each library
# reuses the precompiled header cmake/pch/Library<kind>.h of a small target
# made with the first one, compiled with the same Qt definitions. A source
# whose flags differ too much for it (GCC's -Winvalid-pch tells) parses the
# headers itself. Only the windowed libraries have one: a second header of
# a quarter gigabyte for the widget-free ones saved too little to keep.
option(TESSALINE_LIBRARY_PCH "Share precompiled Qt headers between the libraries" ON)
function(tessaline_library_pch name kind)
  if(NOT TESSALINE_LIBRARY_PCH)
    return()
  endif()
  set(owner tessaline_library_pch_${kind})
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch/LibraryPch.cpp)
    target_link_libraries(${owner} PRIVATE ${ARGN})
    target_precompile_headers(${owner} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch/Library${kind}.h)
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
  endif()
  target_precompile_headers(${name} REUSE_FROM ${owner})
endfunction()

# The libraries a target links, directly and through its links, each once.
function(tessaline_link_closure target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    # $<LINK_ONLY:x> and the like still link x.
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" t "${t}")
    if(t STREQUAL "" OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(TARGET ${t})
      get_target_property(alias ${t} ALIASED_TARGET)
      if(alias)
        list(APPEND todo ${alias})
      endif()
      get_target_property(type ${t} TYPE)
      set(props INTERFACE_LINK_LIBRARIES)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND props LINK_LIBRARIES)
      endif()
      foreach(p ${props})
        get_target_property(links ${t} ${p})
        if(links)
          list(APPEND todo ${links})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(tessaline_check_headless name)
  tessaline_link_closure(${name} links)
  foreach(bad Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt::Gui Qt::Widgets Qt::PrintSupport
              Qt6::GuiPrivate Qt6::WidgetsPrivate)
    if(bad IN_LIST links)
      message(FATAL_ERROR "${name} must build without windows but links ${bad} (through: ${links})")
    endif()
  endforeach()
  # A Tessaline library that shows windows links Widgets itself; any other
  # widget library of ours is caught by name.
  get_property(libs GLOBAL PROPERTY TESSALINE_WIDGET_LIBS)
  foreach(l ${libs})
    if(l IN_LIST links)
      message(FATAL_ERROR "${name} must build without windows but links ${l}")
    endif()
  endforeach()
endfunction()

# tessaline_tests(LINK <libs...> [INTO <folder>] [ENV <VAR=value>...] [TIMEOUT <s>]
#                 [COMPILE_OPTIONS <opts...>])
# Builds every tst_*.cpp of the current folder into one executable,
# tst_<folder>, and registers one CTest test per file, <folder>_tst_<name>,
# which runs that file's test class alone ("tst_<folder> tst_<name>", further
# arguments go to QTest). INTO <folder> puts the files into the executable
# of that sibling folder instead, tst_<folder> in its build folder (one link
# of nearly the whole program less), the CTest names staying
# <this folder>_tst_<name>. Each test gets an isolated HOME and XDG folders
# and runs on the offscreen platform. The tests share one precompiled header.
function(tessaline_tests)
  cmake_parse_arguments(A "" "TIMEOUT;INTO" "LINK;ENV;COMPILE_OPTIONS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tsts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  if(NOT tsts)
    return()
  endif()
  if(A_INTO)
    set(exe tst_${A_INTO})
  else()
    set(exe tst_${folder})
  endif()
  if(TARGET ${exe})
    # A shared executable compiles every folder's files alike.
    get_target_property(own_options ${exe} TESSALINE_TEST_OPTIONS)
    if(own_options OR A_COMPILE_OPTIONS)
      message(FATAL_ERROR "tests of ${folder}: ${exe} is shared with another folder; "
                          "COMPILE_OPTIONS would reach that folder's files too")
    endif()
    target_sources(${exe} PRIVATE ${tsts})
  else()
    add_executable(${exe} ${tsts} $<TARGET_OBJECTS:tessaline_testmain>)
    if(A_INTO)
      set_target_properties(${exe} PROPERTIES
                            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/../${A_INTO})
    endif()
    target_link_libraries(${exe} PRIVATE tessaline_test_qt tessaline_testsupport)
    # Extra sanitizer checks leave the shared header usable (GCC says so
    # with -Winvalid-pch where a flag does not).
    if(A_COMPILE_OPTIONS)
      target_compile_options(${exe} PRIVATE ${A_COMPILE_OPTIONS})
      set_target_properties(${exe} PROPERTIES TESSALINE_TEST_OPTIONS ON)
    endif()
    target_precompile_headers(${exe} REUSE_FROM tessaline_test_pch)
  endif()
  target_link_libraries(${exe} PRIVATE ${A_LINK})
  foreach(t ${tsts})
    get_filename_component(n ${t} NAME_WE)
    set(test ${folder}_${n})
    set(home ${CMAKE_BINARY_DIR}/testhome/${test})
    file(MAKE_DIRECTORY ${home} ${home}/config ${home}/data ${home}/runtime)
    # Qt takes a runtime folder only when it is private to its owner.
    file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_test(NAME ${test} COMMAND ${exe} ${n})
    set_property(GLOBAL PROPERTY TESSALINE_TEST_EXE_${test} ${exe})
    set_property(GLOBAL PROPERTY TESSALINE_TEST_CLASS_${test} ${n})
    set_tests_properties(${test} PROPERTIES
      TIMEOUT ${A_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_RUNTIME_DIR=${home}/runtime;TESSALINE_SOURCE_DIR=${PROJECT_SOURCE_DIR};TESSALINE_PEERS=${PROJECT_SOURCE_DIR}/tests/peers;TESSALINE_BUILD_DIR=${CMAKE_BINARY_DIR};TESSALINE_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;${A_ENV}")
  endforeach()
endfunction()

# tessaline_test_command(<test name> <out>)
# The command line that runs one registered test class, for a further CTest
# entry of the same class (another locale, a real X server).
function(tessaline_test_command test out)
  get_property(exe GLOBAL PROPERTY TESSALINE_TEST_EXE_${test})
  get_property(cls GLOBAL PROPERTY TESSALINE_TEST_CLASS_${test})
  if(NOT exe)
    message(FATAL_ERROR "No test ${test} is registered")
  endif()
  set(${out} $<TARGET_FILE:${exe}> ${cls} PARENT_SCOPE)
endfunction()

# tessaline_xvfb_test(<test name> <registered test> [SCREEN <w>x<h>] <test function>...)
# Runs test functions of a registered test once more on a real X server
# (Xvfb), where fonts and widgets are drawn by the xcb platform as on a
# desktop; pictures go to test-output/xvfb. The screen is 1280x1024 unless
# SCREEN gives another. Nothing when xvfb-run is missing.
function(tessaline_xvfb_test name test)
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    return()
  endif()
  cmake_parse_arguments(X "" "SCREEN" "" ${ARGN})
  if(NOT X_SCREEN)
    set(X_SCREEN 1280x1024)
  endif()
  set(xhome ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${xhome} ${xhome}/config ${xhome}/data ${xhome}/runtime)
  file(CHMOD ${xhome}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  tessaline_test_command(${test} cmd)
  add_test(NAME ${name}
           COMMAND ${XVFB_RUN} -a -s "-screen 0 ${X_SCREEN}x24" ${cmd} ${X_UNPARSED_ARGUMENTS})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=disabled:;HOME=${xhome};XDG_CONFIG_HOME=${xhome}/config;XDG_DATA_HOME=${xhome}/data;XDG_RUNTIME_DIR=${xhome}/runtime;TESSALINE_SOURCE_DIR=${PROJECT_SOURCE_DIR};TESSALINE_PEERS=${PROJECT_SOURCE_DIR}/tests/peers;TESSALINE_BUILD_DIR=${CMAKE_BINARY_DIR};TESSALINE_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output/xvfb")
endfunction()
