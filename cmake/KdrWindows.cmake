# The 64-bit Windows build (cmake/mingw-w64.cmake): the cross-built libraries
# of scripts/build-windows-deps, static linking, the DLL's exports and the
# bundle folder with its zip.
set(KDR_NATIVE_BUILD "" CACHE PATH
  "The Linux build folder whose data folder and pictures the bundle takes")
if(NOT KDR_NATIVE_BUILD OR NOT EXISTS ${KDR_NATIVE_BUILD}/BrenzoDarvelaDrum/data)
  message(FATAL_ERROR "KDR_NATIVE_BUILD must name a Linux build folder (make build)")
endif()

# GCC cannot align the Windows stack to 32 bytes for AVX values it spills
# there: the assembler turns aligned vector moves into unaligned ones.
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Wa,-muse-unaligned-vector-move>)

# Nothing but the system's DLLs at run time.
add_link_options(-static -static-libgcc -static-libstdc++)
add_compile_definitions(BOOST_ALL_NO_LIB BOOST_THREAD_USE_LIB)
# MinGW's headers define these already; keep windows.h lean everywhere else.
add_compile_definitions(WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

# The plug-in DLL: exports VSTPluginMain and main only, carries the editor's
# pictures as resources, and is assembled with the data folder into a bundle.
function(kdr_windows_plugin target)
  set(def ${CMAKE_SOURCE_DIR}/src/shell/exports.def)
  target_sources(${target} PRIVATE ${def})
  target_link_options(${target} PRIVATE -Wl,--no-undefined -s)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${def})
  set(native_bundle ${KDR_NATIVE_BUILD}/BrenzoDarvelaDrum)
  # The native build touches its stamp once the whole data folder is written.
  set(native_data ${KDR_NATIVE_BUILD}/tools/datagen/datagen.stamp)
  if(NOT EXISTS ${native_data})
    set(native_data ${native_bundle}/data/SetupData.xml)
  endif()
  set(stamp ${CMAKE_BINARY_DIR}/bundle-data.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${KDR_BUNDLE_DIR}/data ${KDR_BUNDLE_DIR}/samples
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${native_bundle}/data ${KDR_BUNDLE_DIR}/data
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${native_bundle}/samples ${KDR_BUNDLE_DIR}/samples
    COMMAND ${CMAKE_COMMAND} -E copy ${KDR_WINDOWS_DEPS}/bin/soxr.dll ${KDR_BUNDLE_DIR}/soxr.dll
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${native_data} ${KDR_WINDOWS_DEPS}/bin/soxr.dll
    COMMENT "Copying the data folder and soxr.dll into ${KDR_BUNDLE_DIR}"
    VERBATIM)
  set(zip ${CMAKE_BINARY_DIR}/BrenzoDarvelaDrum-${PROJECT_VERSION}-win64.zip)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip BrenzoDarvelaDrum
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${stamp} ${target}
    COMMENT "Packing ${zip}"
    VERBATIM)
  add_custom_target(kdr_windows_bundle ALL DEPENDS ${zip})
endfunction()
