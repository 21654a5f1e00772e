# Finds libclang 14 (the C interface) and provides the imported target LibClang::LibClang.
find_path(LibClang_INCLUDE_DIR
    NAMES clang-c/Index.h
    PATHS /usr/lib/llvm-14/include
    NO_DEFAULT_PATH
)
find_path(LibClang_INCLUDE_DIR NAMES clang-c/Index.h)
find_library(LibClang_LIBRARY
    NAMES clang clang-14 libclang.so.1
    PATHS /usr/lib/llvm-14/lib
    NO_DEFAULT_PATH
)
find_library(LibClang_LIBRARY NAMES clang clang-14)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibClang REQUIRED_VARS LibClang_LIBRARY LibClang_INCLUDE_DIR)
if(LibClang_FOUND AND NOT TARGET LibClang::LibClang)
    add_library(LibClang::LibClang UNKNOWN IMPORTED)
    set_target_properties(LibClang::LibClang PROPERTIES
        IMPORTED_LOCATION "${LibClang_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${LibClang_INCLUDE_DIR}"
    )
endif()
# The headers alone: the program opens the library at its first use (see
# src/analysis/libclangloader.h) instead of linking it.
if(LibClang_FOUND AND NOT TARGET LibClang::Headers)
    add_library(LibClang::Headers INTERFACE IMPORTED)
    set_target_properties(LibClang::Headers PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${LibClang_INCLUDE_DIR}"
    )
endif()
mark_as_advanced(LibClang_INCLUDE_DIR LibClang_LIBRARY)
