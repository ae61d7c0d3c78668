// Anchor for the resource library; the .qrc files listed in CMakeLists.txt carry the content.
