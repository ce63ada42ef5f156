#pragma once

#include <QString>

// The two views the JPK_FA writer reads: one row per issued invoice of the
// sales register with its procedure, kind and correction or advance data
// (V_JPK_FA), and one row per invoice line (V_JPK_FA_POSITIONS).
namespace JpkViews {
QString invoices();
QString positions();
} // namespace JpkViews
