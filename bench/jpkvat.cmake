# The JPK_VAT file of a month against the same XML written with QXmlStreamWriter.
add_executable(jpkvat_bench jpkvat.cpp benchdata.cpp benchdata.h)
target_include_directories(jpkvat_bench PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(jpkvat_bench PRIVATE jpk test_scaffolding)
