#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelora::reports {

// What the system learns by walking an .xls file before the workbook parser
// sees it.
//
// The parser trusts the file's own tables, so a compound document whose
// sector tables or directory point outside the file or run in circles, or a
// workbook stream whose records do not hold together, is refused here
// (sound = false).
//
// The parser also turns every date serial into a date by counting days, which
// makes a sheet of many dates slow (and gets 2100 wrong). The walk therefore
// notes which number cells carry a date format, and lists the bytes that
// make the parser see those formats as plain numbers; the reader gives it
// the file with those bytes changed and makes the dates itself.
struct WorkbookInspection {
    bool sound = false;
    bool date1904 = false;
    // File offsets and the bytes to put there.
    std::vector<std::pair<std::uint64_t, char>> patches;
    // File offsets and the runs of bytes to put there.
    std::vector<std::pair<std::uint64_t, std::string>> rewrites;

    // A text of the shared string table whose characters run on through
    // more than one further record is more than the parser follows (it
    // stops reading the workbook, or cuts the text). Then every text of the
    // table is read here, in the order of the table, and the rewrites give
    // the parser a table of stand-ins in its place; the reader takes each
    // text cell's text from here by its position in the table.
    std::vector<std::string> sharedTexts;
    // A stand-in is the text's position in the table in digits of this base,
    // the most significant first, each written as FirstStandInDigit + digit.
    static constexpr unsigned StandInBase = 94;
    static constexpr char FirstStandInDigit = '!';
    // The text of a shared-string cell whose text the parser gives as
    // parsed: the text itself, or the one its stand-in leads to.
    const char *sharedText(const char *parsed) const;

    // Whether the number in a cell of a sheet (in the order of the sheets)
    // is a date.
    bool isDateCell(int sheet, std::uint32_t row, std::uint32_t column) const;

    struct SheetDates {
        std::uint32_t rows = 0, columns = 0;
        std::vector<std::uint64_t> bits; // row * columns + column
    };
    std::vector<SheetDates> dates;

    // The results the spreadsheet program stored with formula cells, which
    // the parser leaves out.
    struct FormulaResult {
        enum class Kind { Number, Date, Text } kind = Kind::Number;
        double number = 0;
        std::string text; // UTF-8
    };
    const FormulaResult *formula(int sheet, std::uint32_t row, std::uint32_t column) const;
    std::vector<std::unordered_map<std::uint32_t, FormulaResult>> formulas; // per sheet, by row * 256 + column
};

WorkbookInspection inspectWorkbook(QByteArrayView file);

// Whether a number format (as written in a FORMAT record) shows dates.
bool isDateFormat(const std::u16string &format);

} // namespace pelora::reports
