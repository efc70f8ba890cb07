#pragma once

#include <QIcon>
#include <QString>
#include <initializer_list>

// An icon drawn from an SVG resource at the given pixel sizes, so that no image-format plug-in
// is needed at run time; list twice the sizes as well for high-density screens.
QIcon svgIcon(const QString& resource, std::initializer_list<int> sizes);
