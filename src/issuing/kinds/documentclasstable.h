#pragma once

#include "documentfactory.h"

#include <vector>

// One row of the document class table: a class and how the issuing tab's
// parts become an object of it.
struct DocumentClassEntry
{
    DocumentClass documentClass;
    DocumentFactory::Creator create;
};

// Every document class the issuing tab builds, each once with its creator:
// the one place that says which class serves a kind (the kind, correction
// target, pro-forma flag and action pick the class, DocumentFactory::chooseClass).
const std::vector<DocumentClassEntry> &documentClassTable();

// Registers every row of the table with the factory.
void registerDocumentClasses(DocumentFactory &factory);
