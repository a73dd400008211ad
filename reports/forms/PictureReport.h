#pragma once
// A picture on a page of its own (the charts): the report that prints it,
// and its printing through the one output every report takes.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <memory>

class QWidget;

namespace jq {

class TQuickRep;

// An A4 landscape page with the SVG picture as large as the margins allow,
// its proportions kept and centred; pictureSize gives the proportions.
std::unique_ptr<TQuickRep> PictureReport(const QByteArray& svg, const QSizeF& pictureSize, const QString& title);
void PrintPicture(QWidget* window, const QByteArray& svg, const QSizeF& pictureSize, const QString& title);

}  // namespace jq
