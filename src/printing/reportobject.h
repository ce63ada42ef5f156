#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

enum class ReportObjectKind { Text, Picture, Line, Rectangle, Chart };

enum class ReportSumScope {
    None,
    Page,    // rows printed on this page
    Carried, // rows printed on the pages before this one
    Running, // rows printed up to the end of this page
    Total    // every row printed so far
};

// Border of a text or rectangle object; `width` in 1/96 inch.
struct ReportFrame
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    qreal width = 1;
    Qt::PenStyle style = Qt::SolidLine;
    QColor color = Qt::black;

    bool any() const { return left || top || right || bottom; }
};

// One object of a band. Geometry in 1/96 inch relative to the band's top left.
// A printout changes objects found by name (visibility, left edge, width, text)
// between taking a template and outputting it; template hooks do the same
// while the report prepares.
struct ReportObject
{
    ReportObjectKind kind = ReportObjectKind::Text;
    QString name;
    qreal left = 0;
    qreal top = 0;
    qreal width = 0;
    qreal height = 0;
    bool visible = true;
    // Name of a variable that must be true (a flag, or a non-empty text) for
    // the object to print; "!name" turns the test round. Read, never evaluated.
    QString visibleIf;

    // Text
    QString text;
    QString format;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    qreal fontSize = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Variable whose integer value replaces fontSize (the print font size).
    QString fontSizeVariable;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool stretch = false; // grows downwards to fit its text
    bool fillBand = false; // reaches down to the band's bottom (cells of a stretched row)
    bool breakWords = false; // a word too long for the cell is broken, never shrunk (amounts in words)
    qreal gapX = 2;
    qreal gapY = 1;
    QColor color = Qt::black;
    QColor fill; // invalid: no fill
    ReportFrame frame;

    // Grey-bar style: shown like the template's switch object, shown unlike
    // it, or filled only while the switch object is shown.
    bool greyBar = false;
    bool greyRule = false;
    bool greyFill = false;

    // Item cell that takes the visibility, left edge and width of a column caption.
    QString follows;

    // Picture: raw bytes set by code, a blob field, or a file named by a variable.
    QImage picture;
    QString pictureDataset;
    QString pictureField;
    QString pictureFileVariable;
    QString pictureFile;
    bool keepAspect = true;
    bool centerPicture = false;

    // Page sums: the object's "[Sum#]" prints the sum of dataset.field in its scope;
    // with sumIf set, only of the rows whose sumIf field is not zero.
    QString sumDataset;
    QString sumField;
    QString sumIf;
    ReportSumScope sumScope = ReportSumScope::None;

    // Bar chart: one bar per row of chartDataset, its height the chartValue
    // field, its caption the row's chartLabels entry (or the chartLabelField).
    QString chartDataset;
    QString chartValue;
    QString chartLabelField;
    QStringList chartLabels;
    QString chartValueFormat;
};
