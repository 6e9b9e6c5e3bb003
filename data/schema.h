#pragma once

// The tables of the database file: names, columns, types, sizes, display formats, indexes and the
// referential rules kept by the file itself.

#include "platform/db/dataset.h"
#include "platform/db/field.h"

#include <memory>

#include <vector>

namespace ostrel {

class TConnection;

namespace schema {

const std::vector<const TTableDef*>& AllTables();
const TTableDef& Table(const QString& name); // throws EDatabaseError for an unknown name

// A dataset over the named table of conn (the definition outlives it).
std::unique_ptr<TDataSet> Table(TConnection& conn, const char* name);
// Makes detail follow master on a column of the same name in both tables.
void Link(TDataSet& detail, TDataSet& master, const char* column);

// CREATE TABLE / CREATE INDEX statements for every table, or for one.
QString CreateScript();
QString CreateTableScript(const TTableDef& table);
// A column's definition as CREATE TABLE and ALTER TABLE ADD COLUMN take it.
QString ColumnDefinition(const TFieldDef& field);

// Throws EDatabaseError naming the file and the first table that is missing or lacks a column.
void CheckTables(const TConnection& connection);

} // namespace schema

} // namespace ostrel
