#include "data/schema.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"

namespace ostrel {

namespace schema {
namespace {

using FT = TFieldType;

TFieldDef F(const char* name, FT type, const char* format = "", bool required = false) {
    TFieldDef d;
    d.Name = QString::fromUtf8(name);
    d.Type = type;
    d.DisplayFormat = QString::fromUtf8(format);
    d.Required = required;
    return d;
}

TFieldDef Text(const char* name, int size) {
    TFieldDef d = F(name, FT::Text);
    d.Size = size;
    return d;
}

TForeignKeyDef Cascade(const char* column, const char* parent, const char* parentColumn) {
    return {QString::fromUtf8(column), QString::fromUtf8(parent), QString::fromUtf8(parentColumn), true};
}

TIndexDef Index(const char* name, std::initializer_list<const char*> columns) {
    TIndexDef d;
    d.Name = QString::fromUtf8(name);
    for (const char* c : columns)
        d.Columns.push_back(QString::fromUtf8(c));
    return d;
}

// Detail rows of a project go with their project.
TForeignKeyDef OfProject() {
    return Cascade("Project ID", "PROJECT", "Project ID");
}

std::vector<TTableDef> MakeTables() {
    std::vector<TTableDef> t;
    t.push_back({"PROJECT",
                 {F("Project ID", FT::Counter), Text("Project Name", 50), Text("Mine Name", 50),
                  Text("Bore Name", 50)},
                 {Index("PROJECT_IDX_2", {"Project Name"})},
                 {},
                 {}});
    {
        TTableDef d{"WORKING_SEAM",
                    {F("Project ID", FT::Int32), F("Seam Thickness", FT::Float, "0.##"),
                     F("Seam Depth", FT::Float, "0.##")},
                    {Index("WORKING_SEAM_IDX", {"Project ID"})},
                    {OfProject()},
                    {}};
        // The declared limit of the thickness; entry itself enforces 1 to 10 m.
        d.Checks.push_back(
            QStringLiteral("[Seam Thickness] IS NULL OR ([Seam Thickness] >= 0 AND [Seam Thickness] <= 10)"));
        t.push_back(d);
    }
    t.push_back({"LONGWALL",
                 {F("Project ID", FT::Int32), Text("Panel Name", 50), F("LW Width", FT::Float, "0.##"),
                  F("LW Length", FT::Float, "0.##"), F("LW Ratio", FT::Float, "0.##"),
                  F("Pillar Width", FT::Float, "0.##")},
                 {Index("LONGWALL_IDX", {"Project ID"})},
                 {OfProject()},
                 {}});
    t.push_back({"FLOOR",
                 {F("Project ID", FT::Int32), F("Stress Ratio", FT::Float, "0.##"), F("Direction", FT::Int16),
                  F("Roof Data", FT::Byte), F("UCS", FT::Int16, "0"), F("Goaf Load", FT::Byte),
                  F("Gas Release Zone", FT::Float, "0.##")},
                 {Index("FLOOR_IDX", {"Project ID"})},
                 {OfProject()},
                 {}});
    t.push_back(
        {"LITHOLOGY",
         {F("Lithology ID", FT::Counter), F("Project ID", FT::Int32), F("Depth From", FT::Float, "0.00"),
          F("Depth To", FT::Float, "0.00"), F("Sonic Velocity", FT::Int16, "0"), F("UCS", FT::Int16, "0")},
         {Index("LITHOLOGY_IDX_2", {"Project ID", "Depth From"})},
         {OfProject()},
         {}});
    t.push_back({"SEAM",
                 {F("Seam ID", FT::Counter), F("Project ID", FT::Int32), F("Depth From", FT::Float, "0.00"),
                  F("Depth To", FT::Float, "0.00"), Text("Seam Name", 50), F("Mined", FT::Bool, "", true),
                  F("Gas Content", FT::Float, "0.##"), F("Correction", FT::Float, "0.##")},
                 {Index("SEAM_IDX_2", {"Project ID", "Depth From"})},
                 {OfProject()},
                 {}});
    {
        TTableDef d{"OPTIONS",
                    {F("Project ID", FT::Int32), F("High Resolution Colours", FT::Bool, "", true),
                     F("Geology Set ID", FT::Int32)},
                    {Index("OPTIONS_IDX", {"Project ID"})},
                    {OfProject()},
                    {}};
        for (const char* c : {"No Relaxation Colour", "Low Relaxation Colour", "Medium Relaxation Colour",
                              "High Relaxation Colour", "Full Relaxation Colour", "Curve Fit Colour"})
            d.Fields.push_back(F(c, FT::Int32));
        for (int s = 0; s <= 45; s += 5)
            d.Fields.push_back(F(QStringLiteral("Stress %1 Colour").arg(s).toUtf8().constData(), FT::Int32));
        for (const char* c :
             {"Weak Rock Colour", "Medium Rock Colour", "Strong Rock Colour", "Shear Colour", "Gas Colour",
              "Goaf Load Colour", "Coal Seam Colour", "Coal Seam Pattern", "Mined Coal Seam Pattern"})
            d.Fields.push_back(F(c, FT::Int32));
        d.Fields.push_back(Text("Coal Seam Font", 50));
        d.Fields.push_back(F("Coal Seam Alignment", FT::Int32));
        d.Fields.push_back(F("Units", FT::Int16));
        d.Fields.push_back(F("Show UCS", FT::Bool, "", true));
        d.Fields.push_back(F("Show SV", FT::Bool, "", true));
        d.Fields.push_back(F("Show Extra Heading", FT::Bool));
        d.Fields.push_back(F("Conversion Formula ID", FT::Int32));
        // The seam gas table's settings: the relaxation (%) from which a roof cell counts as relaxed,
        // and the density of the coal (t/m3). Null reads as the defaults.
        d.Fields.push_back(F("Relaxation Threshold", FT::Float, "0.##"));
        d.Fields.push_back(F("Coal Density", FT::Float, "0.##"));
        // The seam grid shows "Gas Content" and "Correction" (remembered per project).
        d.Fields.push_back(F("Show Gas Content", FT::Bool));
        t.push_back(d);
    }
    t.push_back({"CALCULATION_SET",
                 {F("Calculation Set ID", FT::Counter), F("Project ID", FT::Int32),
                  F("Model Option", FT::Byte), F("Distance", FT::Int16), F("Resolution", FT::Int16)},
                 {Index("CALCULATION_SET_IDX_2", {"Project ID"})},
                 {OfProject()},
                 {}});
    // Cells keep no reference rule (the file format has none): the export and the project delete remove
    // a set's cells with it, and sweep up cells whose set is gone (calculation_sets.h).
    t.push_back({"CALCULATED_FRACTURE",
                 {F("Calculated Fracture ID", FT::Counter), F("Calculation Set ID", FT::Int32),
                  F("Fracture", FT::Float), F("Raw Fracture", FT::Float), F("Block", FT::Bool),
                  F("Smooth", FT::Float), F("x", FT::Float), F("z", FT::Float)},
                 {Index("CALCULATED_FRACTURE_IDX_2", {"Calculation Set ID"})},
                 {},
                 {}});
    t.push_back(
        {"CALCULATED_STRESS",
         {F("Calculated Stress ID", FT::Counter), F("Calculation Set ID", FT::Int32), F("Stress", FT::Float),
          F("Shear", FT::Bool), F("Gas", FT::Bool), F("x", FT::Float), F("z", FT::Float)},
         {Index("CALCULATED_STRESS_IDX_2", {"Calculation Set ID"})},
         {},
         {}});
    // One row per coal seam of an exported section: its place, how much of it lies in the relaxed
    // (roof) or gas and shear (floor) zones, and the gas in place in its relaxed part per metre of
    // retreat. Null figures are those that do not apply (a mined seam's gas, a floor seam's relaxation).
    t.push_back({"CALCULATED_SEAM_GAS",
                 {F("Calculated Seam Gas ID", FT::Counter), F("Calculation Set ID", FT::Int32),
                  F("Seam ID", FT::Int32), Text("Seam Name", 50), F("Depth From", FT::Float),
                  F("Depth To", FT::Float), F("Thickness", FT::Float), F("Distance", FT::Float),
                  F("Below", FT::Bool), F("Mined", FT::Bool), F("Max Fracture", FT::Float),
                  F("Mean Fracture", FT::Float), F("Relaxed Width", FT::Float), F("Gas Width", FT::Float),
                  F("Shear Width", FT::Float), F("Gas In Place", FT::Float)},
                 {Index("CALCULATED_SEAM_GAS_IDX_2", {"Calculation Set ID"})},
                 {},
                 {}});
    t.push_back(
        {"CALCULATED_SV",
         {F("Calculated SV ID", FT::Counter), F("Project ID", FT::Int32), F("Calculation Set ID", FT::Int32),
          F("Sonic Velocity", FT::Int16), F("z", FT::Float, "#.##")},
         {Index("CALCULATED_SV_IDX_2", {"Project ID"})},
         {OfProject()},
         {}});
    t.push_back({"CALCULATED_LOAD",
                 {F("Calculated Load ID", FT::Counter), F("Project ID", FT::Int32),
                  F("Calculation Set ID", FT::Int32), F("Load", FT::Float), F("x", FT::Float, "#.##")},
                 {Index("CALCULATED_LOAD_IDX_2", {"Project ID"})},
                 {OfProject()},
                 {}});
    {
        TTableDef d{
            "DRAW_OBJECT",
            {F("Draw Object ID", FT::Counter), F("Project ID", FT::Int32), F("Draw Object Type", FT::Int32)},
            {Index("DRAW_OBJECT_IDX_2", {"Project ID"})},
            {OfProject()},
            {}};
        for (const char* c : {"X0", "Y0", "Z0", "XD", "YD", "ZD", "XS", "YS", "ZS"})
            d.Fields.push_back(F(c, FT::Float));
        for (const char* c : {"Colour", "Style", "Width", "Back Colour", "Back Style"})
            d.Fields.push_back(F(c, FT::Int32));
        d.Fields.push_back(Text("Name", 255));
        d.Fields.push_back(F("Views", FT::Int32));
        // Set: the user may not move the annotation (kept through rebuilds and reopening).
        d.Fields.push_back(F("Lock Position", FT::Bool));
        t.push_back(d);
    }
    t.push_back({"DRAW_TEXTBOX",
                 {F("Draw Text Box ID", FT::Counter), F("Draw Object ID", FT::Int32), Text("User Text", 255),
                  F("Word Wrap", FT::Bool), Text("Font Name", 50), F("Font Size", FT::Byte),
                  F("Text Format", FT::Int32), F("Font Colour", FT::Int32)},
                 {Index("DRAW_TEXTBOX_IDX_2", {"Draw Object ID"})},
                 {Cascade("Draw Object ID", "DRAW_OBJECT", "Draw Object ID")},
                 {}});
    t.push_back(
        {"GEOLOGY_SET", {F("Geology Set ID", FT::Counter), Text("Geology Set Name", 50)}, {}, {}, {}});
    t.push_back({"GEOLOGY",
                 {F("Geology ID", FT::Counter), F("Geology Set ID", FT::Int32), Text("Description", 50),
                  F("Sonic Velocity", FT::Int16, "0"), F("UCS", FT::Int16, "0")},
                 {Index("GEOLOGY_IDX_2", {"Geology Set ID"})},
                 {Cascade("Geology Set ID", "GEOLOGY_SET", "Geology Set ID")},
                 {}});
    t.push_back({"CONVERSION_FORMULA",
                 {F("Conversion Formula ID", FT::Counter), Text("Conversion Formula Name", 50)},
                 {Index("RSION_FORMULA_IDX_2", {"Conversion Formula Name"})},
                 {},
                 {}});
    for (const char* name : {"SV_CONVERSION", "UCS_CONVERSION"}) {
        const QString n = QString::fromUtf8(name);
        const QString idColumn = n == QLatin1String("SV_CONVERSION") ? QStringLiteral("SV Conversion ID")
                                                                     : QStringLiteral("UCS Conversion ID");
        TTableDef d{n,
                    {F(idColumn.toUtf8().constData(), FT::Counter), F("Conversion Formula ID", FT::Int32),
                     F("Coefficient", FT::Float, "0.##e+"), F("Power", FT::Float, "0.##")},
                    {Index((n + QStringLiteral("_IDX")).toUtf8().constData(), {"Conversion Formula ID"}),
                     Index((n + QStringLiteral("_IDX_2")).toUtf8().constData(),
                           {"Conversion Formula ID", idColumn.toUtf8().constData()})},
                    {Cascade("Conversion Formula ID", "CONVERSION_FORMULA", "Conversion Formula ID")},
                    {}};
        t.push_back(d);
    }
    t.push_back(
        {"CUSTOM_LANGUAGE", {F("Custom Language ID", FT::Counter), Text("Custom Language", 50)}, {}, {}, {}});
    t.push_back({"STRINGTABLE",
                 {F("String ID", FT::Counter), F("Custom Language ID", FT::Int32), Text("Text", 255),
                  F("Identifier", FT::Int32), F("Can Modify", FT::Bool), Text("Description", 255)},
                 {Index("STRINGTABLE_IDX_2", {"Custom Language ID", "Identifier"})},
                 {Cascade("Custom Language ID", "CUSTOM_LANGUAGE", "Custom Language ID")},
                 {}});
    return t;
}

const std::vector<TTableDef>& Tables() {
    static const std::vector<TTableDef> tables = MakeTables();
    return tables;
}

QString Q(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString ColumnSql(const TFieldDef& f) {
    const QString c = Q(f.Name);
    QString sql = c + QLatin1Char(' ');
    switch (f.Type) {
    case FT::Counter:
        return sql + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FT::Int32:
        sql += QStringLiteral("INTEGER CHECK(%1 BETWEEN -2147483648 AND 2147483647)").arg(c);
        break;
    case FT::Int16:
        sql += QStringLiteral("INTEGER CHECK(%1 BETWEEN -32768 AND 32767)").arg(c);
        break;
    case FT::Byte:
        sql += QStringLiteral("INTEGER CHECK(%1 BETWEEN 0 AND 255)").arg(c);
        break;
    case FT::Float:
        sql += QStringLiteral("REAL");
        break;
    case FT::Bool:
        sql += QStringLiteral("INTEGER CHECK(%1 IN (0, 1))").arg(c);
        break;
    case FT::Text:
        sql += QStringLiteral("TEXT CHECK(length(%1) <= %2)").arg(c).arg(f.Size);
        break;
    }
    if (f.Required) sql += QStringLiteral(" NOT NULL");
    return sql;
}

} // namespace

const std::vector<const TTableDef*>& AllTables() {
    static const std::vector<const TTableDef*> all = [] {
        std::vector<const TTableDef*> v;
        for (const TTableDef& t : Tables())
            v.push_back(&t);
        return v;
    }();
    return all;
}

const TTableDef& Table(const QString& name) {
    for (const TTableDef& t : Tables())
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0) return t;
    throw EDatabaseError(QStringLiteral("Unknown table %1.").arg(name));
}

std::unique_ptr<TDataSet> Table(TConnection& conn, const char* name) {
    return std::make_unique<TDataSet>(&conn, &Table(QString::fromUtf8(name)));
}

void Link(TDataSet& detail, TDataSet& master, const char* column) {
    detail.SetMasterLink(master.Source(), QString::fromUtf8(column), QString::fromUtf8(column));
}

QString ColumnDefinition(const TFieldDef& field) {
    return ColumnSql(field);
}

QString CreateScript() {
    QString sql;
    for (const TTableDef& t : Tables())
        sql += CreateTableScript(t);
    return sql;
}

QString CreateTableScript(const TTableDef& t) {
    QStringList parts;
    for (const TFieldDef& f : t.Fields)
        if (!f.Calculated) parts << ColumnSql(f);
    for (const TForeignKeyDef& fk : t.ForeignKeys)
        parts << QStringLiteral("FOREIGN KEY(%1) REFERENCES %2(%3)%4")
                     .arg(Q(fk.Column), Q(fk.ParentTable), Q(fk.ParentColumn),
                          fk.CascadeDelete ? QStringLiteral(" ON DELETE CASCADE") : QString());
    for (const QString& check : t.Checks)
        parts << QStringLiteral("CHECK(%1)").arg(check);
    QString sql = QStringLiteral("CREATE TABLE %1 (\n  %2\n) STRICT;\n")
                      .arg(Q(t.Name), parts.join(QStringLiteral(",\n  ")));
    for (const TIndexDef& ix : t.Indexes) {
        QStringList cols;
        for (const QString& c : ix.Columns)
            cols << Q(c);
        sql += QStringLiteral("CREATE INDEX %1 ON %2 (%3);\n")
                   .arg(Q(ix.Name), Q(t.Name), cols.join(QStringLiteral(", ")));
    }
    return sql;
}

void CheckTables(const TConnection& connection) {
    for (const TTableDef& t : Tables()) {
        // By its columns, so that the stand-ins of an older file read-only count as well.
        const QStringList columns = connection.TableColumns(t.Name);
        if (columns.isEmpty())
            throw EDatabaseError(
                QStringLiteral("Database file %1 lacks the table %2.").arg(connection.FileName(), t.Name));
        for (const TFieldDef& f : t.Fields)
            if (!f.Calculated && !columns.contains(f.Name, Qt::CaseInsensitive))
                throw EDatabaseError(QStringLiteral("Database file %1: table %2 lacks the column \"%3\".")
                                         .arg(connection.FileName(), t.Name, f.Name));
    }
}

} // namespace schema

} // namespace ostrel
