/*
 * Serves a note window from the current row of a grid: the caption and the text are looked up in
 * the model at each call, so both follow its current row, and a save goes through setStringField()
 * on the same grid.
 */
#include "registerrownote.h"

#include <registers/gridhelpers.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

RegisterRowNote::RegisterRowNote(GridSelection &grid, const QString &captionPrefix,
                                 const QString &numberField)
    : m_grid(grid)
    , m_captionPrefix(captionPrefix)
    , m_numberField(numberField)
{
}

QString RegisterRowNote::caption() const
{
    const RegisterModel *model = m_grid.model();
    return m_captionPrefix + model->value(model->currentRow(), m_numberField).toString();
}

QString RegisterRowNote::text() const
{
    const RegisterModel *model = m_grid.model();
    return model->value(model->currentRow(), QStringLiteral("NOTATKA")).toString();
}

bool RegisterRowNote::save(const QString &text)
{
    return setStringField(m_grid, QStringLiteral("NOTATKA"), text);
}
