#pragma once

#include <QString>
#include <QStringList>

// The views the audit-file writers read: one row per issued invoice of the
// sales register with its procedure, kind and correction or advance data
// (V_JPK_FA), one row per invoice line (V_JPK_FA_POSITIONS), and for JPK_VAT
// the rates each sales register row books among its other rates, by the
// field the file declares them in (V_JPK_VAT_STAWKI_INNE).
namespace JpkViews {
// The amounts of each sales document in its own currency (V_JPK_FA_KWOTY).
QString amounts();
// The fields of the files per document of each kind of lines
// (V_JPK_FA_STAWKI_…, V_JPK_VAT_STAWKI_INNE), by name, in the order they are
// made.
const QStringList &fieldViews();
QString fields(const QString &name);
QString invoices();
QString positions();
} // namespace JpkViews
