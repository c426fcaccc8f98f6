// The tables of the delivered database. Each subsystem folder keeps the layouts (and the rows the
// database is delivered with) of the tables it owns, in one file. This layer knows only its own;
// the program installs the other folders' lists at start (it alone sees every folder), and the
// delivered-database builder creates them all in the installed order.
#pragma once
#include "platform/db/TableLayout.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace data {

struct CatalogTable {
    QString owner;            // the folder that owns the table ("data", "shell", "companies", ...)
    db::TableLayout layout;
    QStringList seedSql;      // statements that insert the delivered rows, run after CREATE
};

using Catalog = std::vector<CatalogTable>;

void AddDataTables(Catalog& c);       // data/DataTables.cpp

// The lists of the folders above this one, declared here and defined in each folder.
void AddShellTables(Catalog& c);      // shell/ShellTables.cpp
void AddCompanyTables(Catalog& c);    // companies/CompanyTables.cpp
void AddEmployeeTables(Catalog& c);   // employees/EmployeeTables.cpp
void Add1095CTables(Catalog& c);      // forms/1095c/Form1095CTables.cpp
void Add1094CTables(Catalog& c);      // forms/1094c/Form1094CTables.cpp
void Add1095BTables(Catalog& c);      // forms/1095b/Form1095BTables.cpp
void AddPrintingTables(Catalog& c);   // printing/PrintingTables.cpp
void AddEfileTables(Catalog& c);      // efile/EfileTables.cpp
void AddImportTables(Catalog& c);     // import/ImportTables.cpp
void AddHelpTables(Catalog& c);       // help/HelpTables.cpp

using CatalogPart = void (*)(Catalog&);

// Installs the lists that follow this folder's own, in their order (the program does it at start).
void InstallCatalogParts(std::vector<CatalogPart> parts);

// Every table: this folder's, then the installed lists. Without an installed list it holds this
// folder's tables only.
Catalog DeliveredCatalog();

} // namespace data
