# The settings store shared by the game and the companion tool.
add_library(pebblon_registry STATIC ${CMAKE_CURRENT_LIST_DIR}/registry.cpp)
target_include_directories(pebblon_registry PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pebblon_registry PUBLIC pebblon_store_api Qt6::Core)
