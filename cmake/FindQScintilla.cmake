# Finds QScintilla 2 built for Qt 6 and provides the imported target QScintilla::QScintilla.
# Debian ships the header under the Qt 6 include folder and no CMake package of its own.
find_path(QScintilla_INCLUDE_DIR
    NAMES Qsci/qsciscintilla.h
    HINTS ${Qt6Core_INCLUDE_DIRS}
    PATHS /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6 /usr/include
)
find_library(QScintilla_LIBRARY
    NAMES qscintilla2_qt6 qscintilla2-qt6
)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(QScintilla REQUIRED_VARS QScintilla_LIBRARY QScintilla_INCLUDE_DIR)
if(QScintilla_FOUND AND NOT TARGET QScintilla::QScintilla)
    add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
    set_target_properties(QScintilla::QScintilla PROPERTIES
        IMPORTED_LOCATION "${QScintilla_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${QScintilla_INCLUDE_DIR}"
        INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport"
    )
endif()
mark_as_advanced(QScintilla_INCLUDE_DIR QScintilla_LIBRARY)
