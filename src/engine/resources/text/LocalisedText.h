#pragma once

#include <cstdint>
#include <optional>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/List.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/text/String.h"

class FcArchive;

/// Every text that the player reads, by key. A key has up to two columns of text, and its case does not matter.
/// Tables are "csv" resources, which come and go while the game runs:
///
///     ; A comment
///     menu_start,Start game,"Begin a new game, from nothing"
class FcLocalisedText {
public:
    enum class eFieldType : uint32_t { First = 0, Second = 1 };

    static FcLocalisedText& Instance();
    /// The first column of a key.
    static FcString String(const FcString& key) { return Instance().Field(key, 0); }

    /// Loads a table, unless that very request has been added already. Its rows overwrite the columns they give.
    void Add(const FcString& request);
    /// Forgets a table and every key in it, whoever set that key last.
    void Remove(const FcString& request);

    void AddField(const FcString& key, const FcString& text, eFieldType column = eFieldType::First);
    void RemoveField(const FcString& key);

    /// In column 0, keys joined by '+' give their texts joined, and an unknown key gives itself, between asterisks in
    /// developer mode. In any other column an unknown key gives nothing.
    FcString Field(const FcString& key, int32_t column = 0);

    /// Only the list of tables travels. Loading adds them to those that are there.
    void Serialise(FcArchive& archive);
    /// The keys that have a text, fields and the tables' rows alike.
    uint32_t KeyCount() const { return m_fields.Count(); }
    /// An estimate in bytes, made by storing everything in "localised_text.tmp"; 0 when that cannot be written.
    uint32_t TotalMemory();

protected:
    FcLocalisedText() = default;

private:
    void AddColumns(const FcString& key, FcString row);
    /// Nothing for an unknown key; a column that the key lacks is added, empty.
    std::optional<FcString> FindColumn(const FcString& key, uint32_t column);
    FcString FirstColumn(const FcString& key);
    FcString Composite(FcString keys);

    FcMap<FcString, FcArray<FcString>> m_fields;  ///< By lower-case key.
    FcList<FcString> m_files;                     ///< The requests as they were given, in order.
};
