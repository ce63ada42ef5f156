#pragma once

class DocumentFactory;

// Registers the classes that only store a document: the pro forma of every
// kind (saved through fakturaProForma, printed by its kind's printout) and the
// purchase invoice (fakturaZak).
void registerStorageDocumentClasses(DocumentFactory &factory);
