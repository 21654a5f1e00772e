# Precompiled Qt headers. The Qt headers are most of what one of our files costs to compile,
# above all in the sanitizer build, and nearly every library, test program and their moc files
# include them. Two precompiled headers are made once and every target reuses one of them:
# Qt Core's headers for the targets without widgets, Core, Gui and Widgets for those that link
# Qt Widgets. GCC takes a precompiled header only where every macro defined when it was made is
# defined alike; where a target's own definitions change what the Qt headers say
# (QT_USE_QSTRINGBUILDER, say), it finds that the header does not fit and compiles that
# target's files without it, so a misfit costs time, never a changed result. A target without
# widgets never sees the widget headers (qApp would name QApplication there).
#
# A compiler cache does not take files compiled with a precompiled header unless it is told to
# be sloppy about them, so with a compiler launcher (ccache) the default is off and the cache
# does the work; a clean build without one (CI) has it on.
if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(_corvane_pch_default OFF)
else()
    set(_corvane_pch_default ON)
endif()
option(CORVANE_PCH "Precompile the Qt headers once for every library and test" ${_corvane_pch_default})

if(CORVANE_PCH)
    foreach(kind core widgets)
        add_library(corvane_qt_pch_${kind} OBJECT "${CMAKE_CURRENT_LIST_DIR}/corvane_qt_pch.cpp")
        set_target_properties(corvane_qt_pch_${kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    endforeach()
    target_link_libraries(corvane_qt_pch_core PRIVATE Qt6::Core)
    target_precompile_headers(corvane_qt_pch_core PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:<QtCore/QtCore$<ANGLE-R>>")
    target_link_libraries(corvane_qt_pch_widgets PRIVATE Qt6::Widgets)
    target_precompile_headers(corvane_qt_pch_widgets PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:<QtCore/QtCore$<ANGLE-R>>"
        "$<$<COMPILE_LANGUAGE:CXX>:<QtGui/QtGui$<ANGLE-R>>"
        "$<$<COMPILE_LANGUAGE:CXX>:<QtWidgets/QtWidgets$<ANGLE-R>>")
endif()

# Sets `out` to TRUE when `target` links Qt Widgets, itself or through the libraries it links.
function(corvane_links_widgets target out)
    set(seen "")
    set(queue ${target})
    set(result FALSE)
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(current STREQUAL "Qt6::Widgets")
            set(result TRUE)
            break()
        endif()
        if(NOT TARGET ${current})
            continue()
        endif()
        get_target_property(imported ${current} IMPORTED)
        if(imported)
            continue()
        endif()
        get_target_property(type ${current} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link ${links})
            # Plain target names only; generator expressions name nothing Qt Widgets needs.
            if(NOT link MATCHES "[$<>]")
                list(APPEND queue ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Gives `target` the shared precompiled header that fits it, when it compiles C++ only (the
# headers are made for C++ alone).
function(corvane_use_pch target)
    if(NOT CORVANE_PCH OR target MATCHES "^corvane_qt_pch_")
        return()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
        if(source MATCHES "\\.c$")
            return()
        endif()
    endforeach()
    corvane_links_widgets(${target} widgets)
    if(widgets)
        target_precompile_headers(${target} REUSE_FROM corvane_qt_pch_widgets)
    else()
        target_precompile_headers(${target} REUSE_FROM corvane_qt_pch_core)
    endif()
endfunction()

# Every C++ target defined in `folder` and the folders below it gets its shared header.
function(corvane_use_pch_in folder)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        corvane_use_pch(${target})
    endforeach()
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    foreach(subfolder ${subfolders})
        corvane_use_pch_in("${subfolder}")
    endforeach()
endfunction()
