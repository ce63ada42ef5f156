#pragma once

#include <frame/imemobox.h>

#include <QString>

class GridSelection;

// The note of a register's current row, written back into its NOTATKA; the
// caption names the row by its number column.
class RegisterRowNote : public IMemoBox
{
public:
    RegisterRowNote(GridSelection &grid, const QString &captionPrefix,
                    const QString &numberField = QStringLiteral("NR_FAKTURY"));

    void release() override { delete this; }
    QString caption() const override;
    QString text() const override;
    int maxLength() const override { return 250; }
    bool save(const QString &text) override;

private:
    GridSelection &m_grid;
    QString m_captionPrefix;
    QString m_numberField;
};
