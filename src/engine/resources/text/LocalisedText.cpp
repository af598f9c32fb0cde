/*
 * Looks up display text by key in tables of comma-separated rows. Add reads a table once and
 * stores up to two columns per key, and Field returns a column or, for the first, a fallback made
 * from the key. Keys are put in lower case both when stored and when looked up, so case does not
 * matter. The list of requests is what an archive keeps; the text itself is read from the tables
 * again on loading.
 */
#include "engine/resources/text/LocalisedText.h"

#include <algorithm>
#include <string>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/archive/ContainerArchive.h"
#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/MemoryFile.h"
#include "engine/utils/streams/TextFile.h"
#include "engine/utils/text/Parser.h"

namespace {

constexpr char kMeasuringFile[] = "localised_text.tmp";

/// Calls `visit` with the key and the rest of each row of a table.
void ForEachRow(const FcString& request, auto visit) {
    const std::unique_ptr<FiFile> file = FcResourceManager::Instance().FindFile(request);
    if (!file)
        return;
    const std::string contents = FcTextFile::ReadRemainingText(*file);
    FcMemoryFile memory;
    memory.Open(contents.data(), FiFile::kRead, static_cast<uint32_t>(contents.size()));

    for (FcTextFile text(&memory); !text.Eof();) {
        FcString row;
        // Blank lines and lines that start with ';' are skipped.
        if (!text.ReadString(row) || row.IsEmpty() || row[0] == '\n' || row[0] == ';')
            continue;
        row.Strip("\n");
        // The key is cut off in a statement of its own, because this shortens the row, and `visit`
        // must get what remains.
        const FcString key = FExtractDelimitedField(row, ',');
        visit(key, row);
    }
}

/// Cuts the next column off a row.
FcString ExtractColumn(FcString& row) {
    // Counted before the extraction, which takes characters out of the row.
    const bool lone_quote = std::ranges::count(row, '"') == 1;
    FcString column = FExtractDelimitedField(row, ',');

    // A quote that is never closed protects no commas.
    if (const int32_t comma = column.Find(','); lone_quote && comma >= 0) {
        // If the field came back as `5" pipe,tube`, the column is `5" pipe` and the row goes on
        // with `tube`. The lone quote stays in the text.
        row = column.Mid(comma + 1);
        return column.Left(comma);
    }
    column.Strip("\"");
    return column;
}

}  // namespace

FcLocalisedText& FcLocalisedText::Instance() {
    // Never deleted, so it can still be used while other static objects are destroyed at exit.
    static FcLocalisedText* const instance = new FcLocalisedText;
    return *instance;
}

void FcLocalisedText::Add(const FcString& request) {
    static FcStatisticTimer timer("Localised text load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    if (m_files.Contains(request))
        return;
    // Recorded before reading, so a table that cannot be found is still listed and saved, and is
    // not tried again by a later Add.
    m_files.AddTail(request);
    ForEachRow(request, [this](const FcString& key, const FcString& row) { AddColumns(key, row); });
}

// The row is a copy because each extraction shortens it. Columns after the second are ignored, and
// a row that ends early leaves the remaining columns of its key as they were.
void FcLocalisedText::AddColumns(const FcString& key, FcString row) {
    for (const eFieldType column : {eFieldType::First, eFieldType::Second}) {
        if (!row.IsEmpty())
            AddField(key, ExtractColumn(row), column);
    }
}

void FcLocalisedText::Remove(const FcString& request) {
    // The stored fields do not say which table they came from, so the table is read again to learn
    // its keys.
    if (m_files.RemoveValue(request))
        ForEachRow(request, [this](const FcString& key, const FcString&) { RemoveField(key); });
}

void FcLocalisedText::AddField(const FcString& key, const FcString& text, eFieldType column) {
    m_fields[key.ToLowerCase()][static_cast<uint32_t>(column)] = text;
}

void FcLocalisedText::RemoveField(const FcString& key) {
    m_fields.Remove(key.ToLowerCase());
}

FcString FcLocalisedText::Field(const FcString& key, int32_t column) {
    if (key.IsEmpty() || column < 0)
        return {};
    // Only the first column falls back to the key and accepts keys joined by '+'. A missing key
    // gives an empty string for the others.
    if (column != 0)
        return FindColumn(key, static_cast<uint32_t>(column)).value_or(FcString());
    return key.Contains('+') ? Composite(key) : FirstColumn(key);
}

std::optional<FcString> FcLocalisedText::FindColumn(const FcString& key, uint32_t column) {
    FcArray<FcString>* columns = m_fields.Find(key.ToLowerCase());
    return columns ? std::optional((*columns)[column]) : std::nullopt;
}

FcString FcLocalisedText::FirstColumn(const FcString& key) {
    if (const std::optional<FcString> text = FindColumn(key, 0))
        return *text;
    // Developer mode puts asterisks around a key without text, to make it stand out.
    return FcDeveloperMode::m_enabled ? "*" + key + "*" : key;
}

FcString FcLocalisedText::Composite(FcString keys) {
    FcString text;
    // A key of one space stands for itself, so "greeting+ +name" puts a space between the two
    // texts.
    for (FcString key = keys.GetToken("+"); !key.IsEmpty(); key = keys.GetToken("+"))
        text += key == " " ? key : FirstColumn(key);
    return text;
}

void FcLocalisedText::Serialise(FcArchive& archive) {
    FcArray<FcString> requests;
    for (const FcString& request : m_files)
        requests.Add(request);
    archive << requests;

    // Loading adds to the tables already present, and Add passes over those it knows.
    if (archive.IsLoading() && !archive.HasFailed()) {
        for (const FcString& request : requests)
            Add(request);
    }
}

// Measures by writing all fields to a temporary file, so the result is their size in an archive.
// It is 0 if the file cannot be opened. The inner scope destroys the archive before the size is
// read.
uint32_t FcLocalisedText::TotalMemory() {
    FcDiskFile file;
    if (!file.Open(kMeasuringFile, FiFile::kWrite))
        return 0;
    {
        FcFileArchive archive(&file, FcArchive::eMode::Store);
        archive << m_fields;
    }
    return file.Size();
}
