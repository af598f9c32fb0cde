// The registry's classes and objects.

#include "engine/utils/object/Registry.h"

#include <bit>
#include <cstdio>
#include <cstdlib>

#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Extension.h"
#include "engine/utils/object/Object.h"

namespace {

// Serials fill the low 24 bits, so this is 16777215. It also serves as the mask that takes the
// serial out of an identifier.
constexpr uint32_t kLastSerial = (1u << FcRegistry::kSerialBits) - 1;

}  // namespace

FcRegistry::cRegistrar::cRegistrar(const char* name, const char* base_name, FcClass::FtCreateFunction create,
                                   FcClass*& record, const FcClass::sPropertyMap* properties)
    : m_name(name) {
    record = Instance().RegisterClass(name, base_name, create, properties);
}

FcRegistry::cRegistrar::~cRegistrar() {
    Instance().UnregisterClass(m_name);
}

FcRegistry::FcRegistry() = default;
FcRegistry::~FcRegistry() = default;

FcRegistry& FcRegistry::Instance() {
    // Made on the first call, so classes can register from static initialisers in whatever order
    // those run.
    static FcRegistry& instance = *new FcRegistry;
    return instance;
}

FcClass* FcRegistry::RegisterClass(const char* name, const char* base_name, FcClass::FtCreateFunction create,
                                   const FcClass::sPropertyMap* properties) {
    const uint32_t id = TakeClassID(name);
    // Records live in a fixed array, so pointers to them stay good while other classes come and
    // go.
    FcClass& record = m_classes[id];
    record.m_id = id;
    record.m_name = name;
    record.m_base_name = base_name;
    record.m_p_create = create;
    record.m_p_property_map = properties;
    record.m_p_extension = m_p_loading_extension;
    if (m_p_loading_extension)
        m_p_loading_extension->m_classes.Add(&record);
    // The name goes in before the orphans are linked: LinkToBase finds the base through this map,
    // and a miss would put them back on the waiting list being walked.
    m_classes_by_name[name] = &record;

    for (FcClass* orphan : m_orphans.Get(name))
        LinkToBase(*orphan);
    m_orphans.Remove(name);
    LinkToBase(record);
    return &record;
}

void FcRegistry::UnregisterClass(const FcString& name) {
    FcClass* record = m_classes_by_name.Get(name);
    if (!record)
        return;

    // The name goes first, so that LinkToBase below no longer finds this class and files its
    // derived classes as orphans, which link up again if it returns.
    m_classes_by_name.Remove(name);
    m_retired_ids[name] = std::exchange(record->m_id, 0);
    UnlinkFromBase(*record);
    for (FcClass* derived : std::exchange(record->m_derived, {}))
        LinkToBase(*derived);
    // The objects live on without a class, and UnregisterInstance later takes them out of the
    // object table alone.
    for (const auto& [id, object] : std::exchange(record->m_instances, {}))
        object->m_p_class = nullptr;
    if (FcExtension* extension = std::exchange(record->m_p_extension, nullptr))
        extension->m_classes.RemoveValue(record);

    // These point into the library that is going.
    record->m_p_create = nullptr;
    record->m_p_property_map = nullptr;
    record->m_p_timer.reset();
}

uint32_t FcRegistry::TakeClassID(const FcString& name) {
    // Retired numbers are tried before the limit, so a known class can return even when 1 to 1023
    // have all been issued.
    if (const uint32_t retired = m_retired_ids.Get(name)) {
        m_retired_ids.Remove(name);
        return retired;
    }
    if (m_next_class_id == kMaxClasses) {
        std::fprintf(stderr, "No room in the class table for %s\n", name.CString());
        std::abort();
    }
    return m_next_class_id++;
}

// A record with a base name ends up in one of two places, its base's list or the orphans under
// that name. UnlinkFromBase relies on this to know where to look.
void FcRegistry::LinkToBase(FcClass& record) {
    record.m_p_base = m_classes_by_name.Get(record.m_base_name);
    if (record.m_p_base)
        record.m_p_base->m_derived.Add(&record);
    else if (!record.m_base_name.IsEmpty())
        m_orphans[record.m_base_name].Add(&record);
}

void FcRegistry::UnlinkFromBase(FcClass& record) {
    if (FcClass* base = std::exchange(record.m_p_base, nullptr))
        base->m_derived.RemoveValue(&record);
    else if (FcArray<FcClass*>* waiting = m_orphans.Find(record.m_base_name))
        waiting->RemoveValue(&record);
}

const FcClass* FcRegistry::ClassFromName(const FcString& name) const {
    const FcClass* record = FindClass(name);
    if (!record)
        FDebugSignalError(FoundationError::kUnknownClassName);
    return record;
}

const FcClass* FcRegistry::ClassFromID(uint32_t class_id) const {
    if (IsClass(class_id))
        return &m_classes[class_id];
    FDebugSignalError(FoundationError::kUnknownClassID);
    return nullptr;
}

uint32_t FcRegistry::IDFromName(const FcString& name) const {
    const FcClass* record = ClassFromName(name);
    return record ? record->ID() : 0;
}

FcString FcRegistry::NameFromID(uint32_t class_id) const {
    const FcClass* record = ClassFromID(class_id);
    return record ? record->Name() : FcString();
}

bool FcRegistry::IsDerivedFrom(uint32_t class_id, uint32_t base_id) const {
    const FcClass* record = ClassFromID(class_id);
    const FcClass* base = ClassFromID(base_id);
    return record && base && (record == base || record->IsDerivedFrom(base));
}

void FcRegistry::SplitQualifiedName(const FcString& qualified, FcString& module, FcString& class_name) {
    FcString rest = qualified;
    if (rest.Contains('.')) {
        module = rest.GetToken(".");
        class_name = rest.GetToken(".");
    } else {
        class_name = rest;
    }
}

std::unique_ptr<FcObject> FcRegistry::CreateInstance(const FcString& name, FcString* module) {
    FcString module_name;
    FcString class_name;
    SplitQualifiedName(name, module_name, class_name);

    // A registered class needs only another use of its module, while for an unknown one the module
    // is loaded first. If no object comes of it the use is given back, and `module` is written
    // only on success.
    if (IsClass(class_name))
        AddExtensionUse(module_name);
    else if (!module_name.IsEmpty() && !LoadExtension(module_name))
        return nullptr;

    const FcClass* record = ClassFromName(class_name);
    std::unique_ptr<FcObject> object = record ? CreateInstance(record->ID()) : nullptr;
    if (!object)
        UnloadExtension(module_name);
    else if (module)
        *module = module_name;
    return object;
}

std::unique_ptr<FcObject> FcRegistry::CreateInstance(uint32_t class_id) const {
    const FcClass* record = ClassFromID(class_id);
    if (record && record->IsAbstract())
        FDebugSignalError(FoundationError::kAbstractClass);
    return record ? record->CreateInstance() : nullptr;
}

FcObject* FcRegistry::FindInstance(const FcString& name, uint32_t class_id, bool search_derived) const {
    if (class_id != 0) {
        const FcClass* record = ClassFromID(class_id);
        return record ? record->FindInstance(name, search_derived) : nullptr;
    }
    // Keys come in ascending order, so of several objects with the name the one with the lowest
    // identifier is found.
    for (const uint32_t id : m_objects.Keys()) {
        if (FcObject* object = m_objects.Find(id); object->Name() == name)
            return object;
    }
    return nullptr;
}

FcMapIterator<uint32_t, FcObject*> FcRegistry::InstanceIterator(uint32_t class_id) const {
    // Record 0 belongs to no class and has no instances, so an unknown identifier gives an empty
    // walk and no error.
    return m_classes[IsClass(class_id) ? class_id : 0].InstanceIterator();
}

uint32_t FcRegistry::TakeSerial() {
    if (m_next_serial <= kLastSerial)
        return m_next_serial++;

    // A serial waits its turn behind all those freed before it, so that an identifier that someone still remembers
    // names nothing for as long as can be. One in use under this machine number is passed over.
    while (!m_freed_serials.empty()) {
        sFreedSerials& oldest = m_freed_serials.front();
        // A run gives its lowest serial and moves up: first 100 with count 3 yields 100, 101 and
        // 102. The sum of first and count stays the same meanwhile, so FreeSerial can still extend
        // a run that is being used up.
        const uint32_t serial = oldest.IsLoose() ? TakeLooseSerial() : oldest.first++;
        // A loose record ends early when the set runs dry: a serial freed under two machine numbers is one bit
        // counted twice.
        if (serial == 0 || --oldest.count == 0)
            m_freed_serials.pop_front();
        // A serial passed over here leaves the record but is not lost: the object that holds it
        // frees it on going.
        if (serial != 0 && !m_objects.Contains(uint32_t{m_machine} << kSerialBits | serial))
            return serial;
    }
    return 0;
}

void FcRegistry::FreeSerial(uint32_t serial) {
    if (!m_freed_serials.empty()) {
        sFreedSerials& newest = m_freed_serials.back();
        // With first 100 and count 3, freeing 103 raises the count to 4, while freeing 99 or 50
        // starts another record. Only upward runs are joined.
        if (!newest.IsLoose() && newest.first + newest.count == serial) {
            ++newest.count;
            return;
        }
    }
    if (m_freed_serials.size() < kMaxFreedRuns) {
        m_freed_serials.push_back({serial, 1});
        return;
    }
    if (!m_loose_serials)
        m_loose_serials = std::make_unique<uint64_t[]>(kLooseWords);
    // Serial 200 is bit 8 of word 3.
    m_loose_serials[serial / 64] |= uint64_t{1} << (serial % 64);
    if (m_freed_serials.back().IsLoose())
        ++m_freed_serials.back().count;
    else
        m_freed_serials.push_back({0, 1});
}

uint32_t FcRegistry::TakeLooseSerial() {
    if (!m_loose_serials)
        return 0;
    // The search goes on from past the serial last taken, so that one freed again at once waits for the sweep to
    // come round instead of coming straight back out.
    for (size_t searched = 0; searched <= kLooseWords; ++searched) {
        const size_t index = m_loose_cursor / 64;
        uint64_t& word = m_loose_serials[index];
        // The shift binds tighter than the mask, so this keeps only the bits from the cursor on.
        if (const uint64_t ahead = word & ~uint64_t{0} << m_loose_cursor % 64; ahead != 0) {
            const size_t serial = index * 64 + static_cast<size_t>(std::countr_zero(ahead));
            word &= ~(uint64_t{1} << serial % 64);
            m_loose_cursor = (serial + 1) % (kLooseWords * 64);
            return static_cast<uint32_t>(serial);
        }
        // Moves to bit 0 of the next word, and from the last word back to serial 0.
        m_loose_cursor = (index + 1) % kLooseWords * 64;
    }
    return 0;
}

size_t FcRegistry::FreedSerialMemory() const {
    // The loose set, once made, takes 2 MiB however few serials are in it.
    return m_freed_serials.size() * sizeof(sFreedSerials) + (m_loose_serials ? kLooseWords * sizeof(uint64_t) : 0);
}

void FcRegistry::RegisterInstance(FcObject& object) {
    const uint32_t serial = TakeSerial();
    // Without a serial the object enters neither the table nor the pending list, so it cannot be
    // found by identifier or met in a walk.
    if (serial == 0) {
        FDebugSignalError(FoundationError::kSerialsExhausted);
        object.m_p_class = nullptr;
        return;
    }

    // Machine 2 and serial 5 make 0x02000005.
    object.m_id = uint32_t{m_machine} << kSerialBits | serial;
    m_objects.Insert(object.m_id, &object);
    if (object.m_p_class) {
        object.m_p_class->m_instances[object.m_id] = &object;
    } else {
        // The object remembers its place in the list, so that it can leave without a search.
        object.m_pending_index = m_pending.Count();
        m_pending.Add(&object);
    }
}

void FcRegistry::UnregisterInstance(FcObject& object) {
    ++m_removals;
    // An object is filed under its class, still pending, or neither, as when its class was
    // unregistered or it got no serial. In the last case there is no list to take it from.
    if (object.m_p_class) {
        object.m_p_class->m_instances.Remove(object.m_id);
    } else if (const uint32_t index = object.m_pending_index; index != FcObject::kNotPending) {
        // The last entry takes over the vacated place, so it is told its new index while it can
        // still be reached as the last. When the object is itself the last, this changes nothing.
        m_pending.Last()->m_pending_index = index;
        m_pending.Remove(index);
    }
    // Only an identifier that was really in the table gives its serial back, so none is freed for
    // an object that never got one.
    if (object.m_id != 0 && m_objects.Remove(object.m_id))
        FreeSerial(object.m_id & kLastSerial);
}

void FcRegistry::FinishInstanceRegistration() {
    for (FcObject* object : m_pending) {
        object->m_pending_index = FcObject::kNotPending;
        // An object whose class is not registered leaves the pending list all the same and stays
        // without a class.
        if (const FcClass* record = object->DynamicClass(); record && record->ID() != 0) {
            // DynamicClass gives a const record, and its number leads to the one that can be
            // written to.
            object->m_p_class = &m_classes[record->ID()];
            object->m_p_class->m_instances[object->m_id] = object;
        }
    }
    m_pending.Clear();
}
