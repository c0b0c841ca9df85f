/*
 * Measures a text's width, ascent and descent with Qt's font metrics, without an OpenGL context.
 */
#include "platform/vm/draw/text_extent.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>

vm_text_extent vm_measure_text(const vm_font& font, std::string_view text)
{
    // Font metrics need a GUI application; with none, or only a QCoreApplication, the result is a
    // default extent.
    if (text.empty() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    // The font as the renderer makes it for its texts (gl_renderer.cpp).
    QFont qt_font(QString::fromStdString(font.family));
    // Qt accepts only point sizes above zero, so others become 10.
    qt_font.setPointSizeF(font.point_size > 0 ? font.point_size : 10);
    qt_font.setBold(font.bold);
    qt_font.setItalic(font.italic);
    const QFontMetricsF metrics(qt_font);
    vm_text_extent extent;
    extent.width = metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    extent.ascent = metrics.ascent();
    extent.descent = metrics.descent();
    return extent;
}
