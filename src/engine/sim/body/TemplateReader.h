#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/object/Object.h"
#include "engine/utils/streams/INIFile.h"

/// The template of a sim or a subsim, for as long as an object is being built from it. Templates name other
/// templates, so readers nest; one that finds its own template open further up gives no object, which ends a cycle.
class FcTemplateReader {
public:
    struct sErrors {
        uint32_t not_found = 0;
        uint32_t wrong_class = 0;
        uint32_t not_created = 0;
    };

    explicit FcTemplateReader(const FcString& request);
    ~FcTemplateReader();
    FcTemplateReader(const FcTemplateReader&) = delete;
    FcTemplateReader& operator=(const FcTemplateReader&) = delete;

    /// Reads the file and makes a blank object of the class it names. Null, with an error, unless that is a T.
    template <FtObjectClass T>
    std::unique_ptr<T> Instantiate(const sErrors& errors) {
        return FCast<T>(Instantiate(*T::StaticClass(), errors));
    }
    const FcINIFile& File() const { return m_file; }

    /// Sets an object's properties from a template, and then applies the modifier files that it lists.
    static void LoadProperties(FcObject& object, const FcINIFile& file);
    /// The request of the avatar's scene; empty when there is none.
    static FcString AvatarName(const FcINIFile& file);

private:
    static void LoadModifiers(FcObject& object, const FcINIFile& file);

    std::unique_ptr<FcObject> Instantiate(const FcClass& base, const sErrors& errors);
    bool IsOpenFurtherUp() const;

    static const FcTemplateReader* m_p_innermost;

    const FcTemplateReader* m_p_outer = nullptr;
    FcString m_request;  ///< Normalised, if it can be.
    FcINIFile m_file;
};
