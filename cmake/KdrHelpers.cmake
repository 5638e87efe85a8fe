# Collects the .cpp files below the given source folders.
function(kdr_glob_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A static library `name` of the .cpp files below `folder` but the EXCLUDE
# file names, linking the LINKS targets publicly. Includes name the folder:
# "audio/AudioParam.h".
function(kdr_folder_library name folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LINKS" ${ARGN})
  kdr_glob_sources(sources ${folder})
  kdr_platform_sources(sources)
  foreach(file ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${file}$")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(${name} PUBLIC BOOST_BIND_GLOBAL_PLACEHOLDERS)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# Adds every sub-folder of `parent` that has a CMakeLists.txt.
function(kdr_add_subdirs parent)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Test folders: tests/support/ becomes the helper library kdr_test_support;
# tests/unit/<folder>/ (the tests of src/<folder>) and tests/integration/<area>/
# (the tests through the plug-in's interface) are each added as they are when
# they bring a CMakeLists.txt, else become the executable kdr_tests_<name>
# from their *.cpp files.
function(kdr_add_test_dirs parent)
  set(support_dir ${CMAKE_SOURCE_DIR}/${parent}/support)
  file(GLOB support_sources CONFIGURE_DEPENDS ${support_dir}/*.cpp)
  if(support_sources)
    add_library(kdr_test_support STATIC ${support_sources})
    target_include_directories(kdr_test_support PUBLIC ${CMAKE_SOURCE_DIR}/${parent})
    target_link_libraries(kdr_test_support PUBLIC kdr_engine GTest::gtest)
    target_compile_definitions(kdr_test_support PRIVATE
      KDR_PLUGIN_PATH="${KDR_BUNDLE_DIR}/BrenzoDarvelaDrum.so"
      KDR_BUNDLE_DIR="${KDR_BUNDLE_DIR}")
    target_link_libraries(kdr_test_support PUBLIC kdr_host)
  endif()
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${parent}/unit/*
    ${CMAKE_SOURCE_DIR}/${parent}/integration/*)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(area ${child} NAME)
    if(NOT IS_DIRECTORY ${child})
      continue()
    endif()
    if(EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    else()
      file(GLOB sources CONFIGURE_DEPENDS ${child}/*.cpp)
      if(sources)
        kdr_add_test_executable(kdr_tests_${area} ${sources})
      endif()
    endif()
  endforeach()
endfunction()

# A GoogleTest executable registered with CTest. Tests find the built plug-in
# through KDR_PLUGIN_PATH and its bundle through KDR_BUNDLE_DIR.
function(kdr_add_test_executable name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kdr_engine GTest::gtest GTest::gtest_main GTest::gmock)
  if(TARGET kdr_test_support)
    target_link_libraries(${name} PRIVATE kdr_test_support)
  endif()
  target_link_libraries(${name} PRIVATE kdr_host)
  target_compile_definitions(${name} PRIVATE
    KDR_PLUGIN_PATH="${KDR_BUNDLE_DIR}/BrenzoDarvelaDrum.so"
    KDR_BUNDLE_DIR="${KDR_BUNDLE_DIR}"
    KDR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(${name} BrenzoDarvelaDrum)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KDR_NO_DIALOGS=1")
endfunction()

# Links `bundle`/data, `bundle`/samples and `bundle`/CREDITS to those of the bundle folder
# `from`. The links may dangle until `from` has been generated.
function(kdr_link_bundle_data from bundle)
  file(MAKE_DIRECTORY ${bundle})
  foreach(part data samples CREDITS)
    if(NOT IS_SYMLINK ${bundle}/${part} AND EXISTS ${bundle}/${part})
      message(WARNING "${bundle}/${part} exists and is not a link: left as it is")
    else()
      file(CREATE_LINK ${from}/${part} ${bundle}/${part} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# Keeps in `var` only the platform layer and toolkit backend of the target
# platform: src/platform/win32 and src/gui/win32 on Windows, the POSIX and
# X11 files beside them elsewhere.
function(kdr_platform_sources var)
  set(files ${${var}})
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "/src/gui/x11/")
    list(FILTER files EXCLUDE REGEX
      "/src/platform/(DynamicLibrary|MessageBox|ModulePaths)\\.cpp$")
    list(FILTER files EXCLUDE REGEX
      "/src/gui/(Bitmap|Surface|CairoDrawContext)\\.cpp$")
  else()
    list(FILTER files EXCLUDE REGEX "/win32/")
  endif()
  set(${var} ${files} PARENT_SCOPE)
endfunction()
