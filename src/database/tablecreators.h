#pragma once

class SchemaConnection;

// The tables the program can create itself when the upgrade finds them missing.
// Each runs its CREATE TABLE statement, columns as first created (later upgrade
// steps widen and add), reconnects after it and logs a failure as ERROR; true
// on success. A primary key is named PK_<table>.
bool createKP(SchemaConnection &connection);
bool createZDARZENIA(SchemaConnection &connection);
bool createNOTYKSG(SchemaConnection &connection);
bool createUWAGI(SchemaConnection &connection);
bool createVERSION(SchemaConnection &connection);
bool createUWAGI_OBRAZ(SchemaConnection &connection);
bool createSTAWKIVAT_ZAL_ROZL(SchemaConnection &connection);
bool createZAKUPOWE(SchemaConnection &connection);
bool createPOZYCJE_ZAK(SchemaConnection &connection);
bool createKSIEGA(SchemaConnection &connection);
bool createZLECENIA(SchemaConnection &connection);
bool createPOZYCJE_ZLECENIA(SchemaConnection &connection);
bool createSAMOCHODY(SchemaConnection &connection);
bool createSERWIS(SchemaConnection &connection);
bool createZBIORCZE(SchemaConnection &connection);
bool createPOZYCJE_ZBIORCZE(SchemaConnection &connection);
bool createWARUNKI_SERWISU(SchemaConnection &connection);
bool createFAKTURY_ZAGR(SchemaConnection &connection);
bool createWYST_POZYCJE_ZAGR(SchemaConnection &connection);
bool createKONTO_BANKOWE(SchemaConnection &connection);
bool createFAKTURY_KORYG_RR(SchemaConnection &connection);
bool createWYST_POZYCJE_KORYG_RR(SchemaConnection &connection);
bool createZNACZNIKI_ZAPISU(SchemaConnection &connection);
