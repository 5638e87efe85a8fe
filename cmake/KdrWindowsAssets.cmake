# The editor's pictures, drawn by the native build's kdr-assets, as RCDATA
# resources of the plug-in DLL, with the table of bz::gui::Assets that finds
# them there (src/gui/win32/ResourceAssets.cpp).
set(png_dir ${KDR_NATIVE_BUILD}/assets)
file(GLOB pngs ${png_dir}/*.png)
if(NOT pngs)
  message(FATAL_ERROR "no pictures in ${png_dir}: build the native tree first")
endif()
list(SORT pngs)
set(rc "// Generated: the editor's pictures.\n")
string(CONCAT table "// Generated: the editor's pictures and their resource numbers.\n"
  "#include \"gui/win32/ResourceAssets.h\"\n\nnamespace bz::gui {\n\n"
  "extern const EmbeddedAsset kEmbeddedAssets[];\n"
  "extern const std::size_t kEmbeddedAssetCount;\n\n"
  "const EmbeddedAsset kEmbeddedAssets[] = {\n")
set(id 100)
foreach(png ${pngs})
  math(EXPR id "${id} + 1")
  get_filename_component(name ${png} NAME)
  string(APPEND rc "${id} RCDATA \"${png}\"\n")
  string(APPEND table "    win32::resourceAsset(\"${name}\", ${id}),\n")
endforeach()
list(LENGTH pngs count)
string(APPEND table "};\nconst std::size_t kEmbeddedAssetCount = ${count};\n\n} // namespace bz::gui\n")
set(rc_file ${CMAKE_CURRENT_BINARY_DIR}/EditorPictures.rc)
set(table_file ${CMAKE_CURRENT_BINARY_DIR}/AssetResourceTable.cpp)
file(CONFIGURE OUTPUT ${rc_file} CONTENT "${rc}" @ONLY)
file(CONFIGURE OUTPUT ${table_file} CONTENT "${table}" @ONLY)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pngs})
if(TARGET kdr_gui)
  target_sources(kdr_gui PRIVATE ${table_file})
endif()
if(TARGET BrenzoDarvelaDrum)
  target_sources(BrenzoDarvelaDrum PRIVATE ${rc_file})
  set_source_files_properties(${rc_file} DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES OBJECT_DEPENDS "${pngs}")
endif()
