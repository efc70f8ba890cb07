#pragma once

#include <QIcon>
#include <QString>
#include <initializer_list>

// An icon drawn from an SVG resource at the given sizes (device-independent pixels, drawn for the
// screen's pixel ratio), so that no image-format plug-in is needed at run time.
QIcon svgIcon(const QString& resource, std::initializer_list<int> sizes);
