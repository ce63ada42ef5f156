/*
 * Keeps the lines in a vector that owns them, with a cursor and a count of lines left in the pass.
 * A new line waits in a separate slot until add() moves it into the vector.
 */
#include "documentitems.h"
#include "item.h"

#include <frame/logging.h>

documentItems::~documentItems()
{
    clear();
}

Iitem *documentItems::first()
{
    m_remainingInPass = int(m_lines.size());
    if (m_lines.empty())
        return nullptr;
    m_cursor = 0;
    return m_lines.front().get();
}

Iitem *documentItems::next()
{
    // With 3 lines the count goes 3, 2, 1, 0: two calls answer lines and the third nullptr,
    // leaving the cursor on the last line.
    --m_remainingInPass;
    if (m_remainingInPass <= 0)
        return nullptr;
    ++m_cursor;
    return m_lines.at(m_cursor).get();
}

Iitem *documentItems::newLine()
{
    // A line still pending from an earlier call is destroyed here.
    m_pending = newItem();
    return m_pending.get();
}

void documentItems::add(Iitem *line)
{
    if (!line || line != m_pending.get()) {
        getLogging().error(QStringLiteral(
            "BrindelCode\\class\\documentItems documentItems::add a line not made by newLine"));
        return;
    }
    add(std::move(m_pending));
}

void documentItems::add(std::unique_ptr<Iitem> line)
{
    if (!line)
        return;
    m_lines.push_back(std::move(line));
    m_cursor = int(m_lines.size());
}

void documentItems::clear()
{
    m_vatRates.clear();
    m_lines.clear();
    m_cursor = 0;
    m_remainingInPass = 0;
}

Iitem *documentItems::current()
{
    if (m_cursor < 0 || m_cursor >= int(m_lines.size()))
        return nullptr;
    return m_lines.at(m_cursor).get();
}

std::unique_ptr<IdocumentItems> newDocumentItems()
{
    return std::make_unique<documentItems>();
}
