# A cross-build has no QCustomPlot of its own platform: it builds Debian's source of it in the tree,
# under the target name the Debian package's CMake file gives it.
add_library(zarni_qcustomplot STATIC ${ZARNI_QCUSTOMPLOT_SOURCE}/qcustomplot.cpp)
target_include_directories(zarni_qcustomplot SYSTEM PUBLIC ${ZARNI_QCUSTOMPLOT_SOURCE})
target_link_libraries(zarni_qcustomplot PUBLIC Qt6::Widgets Qt6::PrintSupport)
# Its own code is not held to our warnings.
target_compile_options(zarni_qcustomplot PRIVATE -w)
set_target_properties(zarni_qcustomplot PROPERTIES AUTOMOC ON)
add_library(QCustomPlotQt6::QCustomPlotQt6 ALIAS zarni_qcustomplot)
