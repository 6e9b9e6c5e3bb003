#pragma once

// The tables of the database file: names, columns, types, sizes, display formats, indexes and the
// referential rules kept by the file itself.

#include "platform/db/field.h"

#include <vector>

class TConnection;

namespace schema {

const std::vector<const TTableDef*>& AllTables();
const TTableDef& Table(const QString& name); // throws EDatabaseError for an unknown name

// CREATE TABLE / CREATE INDEX statements for every table.
QString CreateScript();

// Throws EDatabaseError naming the file and the first table that is missing or lacks a column.
void CheckTables(const TConnection& connection);

} // namespace schema
