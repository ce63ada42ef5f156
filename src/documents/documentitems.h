#pragma once

#include "adocumentitems.h"

#include <memory>
#include <vector>

// An item list that keeps its lines in memory: the lines of every document
// object and of the advance sums.
class documentItems : public AdocumentItems
{
public:
    ~documentItems() override;

    int count() override { return int(m_lines.size()); }
    Iitem *first() override;
    Iitem *next() override;
    Iitem *newLine() override;
    // Takes the line answered by newLine(); the cursor then stands past the
    // last line until the next first().
    void add(Iitem *line) override;
    void add(std::unique_ptr<Iitem> line) override;
    void clear() override;
    RowStore *dataSet() override { return nullptr; }
    void setModified(bool) override {}
    Iitem *current() override;

private:
    std::vector<std::unique_ptr<Iitem>> m_lines;
    std::unique_ptr<Iitem> m_pending;
    int m_cursor = 0;
};

std::unique_ptr<IdocumentItems> newDocumentItems();
