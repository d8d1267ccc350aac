#pragma once

#include "engine/io/Nrbf.h"
#include "save/DateTime.h"
#include "save/SaveRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The binary copy of the save: records as .NET-style class instances (fields as typed members,
// enums boxed with `value__`, dates as DateTime ticks), lists as List<T>, in MS-NRBF.
namespace SaveBinary {

inline constexpr std::string_view kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// True when a stream's class name stands for `name` (also as a nested or namespaced class).
bool NameMatches(std::string_view className, std::string_view name);
// The item class of a List<T> class name, or nothing when it is not one.
std::optional<std::string_view> ListItemClass(std::string_view className);

// Far above any real save (a thousand levels), low enough that a hostile file cannot take the
// machine's memory: the most records one saved list holds, and the largest record file.
inline constexpr std::size_t kMaxListRecords = 16384;
inline constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

namespace detail {

// What one record of a type costs the stream reader's model, member by member; an enum member is
// a boxed object of its own.
struct CostCounter {
    std::size_t cost = sizeof(engine::nrbf::Object) + 160;
    template <class F>
    void operator()(const char* name, const F&) {
        cost += sizeof(engine::nrbf::Member) + std::strlen(name) + 32;
        if constexpr (std::is_enum_v<F>) {
            cost += sizeof(engine::nrbf::Object) + 160 + sizeof(engine::nrbf::Member) + 16;
        }
    }
};

template <class T>
std::size_t RecordCost() {
    CostCounter counter;
    T record{};
    record.Visit(counter);
    return counter.cost;
}

struct MemberWriter {
    engine::nrbf::Object& object;

    void operator()(const char* name, const int& value) {
        object.Add(name, static_cast<std::int32_t>(value),
                   engine::nrbf::TypeInfo::OfPrimitive(engine::nrbf::PrimitiveType::Int32));
    }
    void operator()(const char* name, const bool& value) {
        object.Add(name, value, engine::nrbf::TypeInfo::OfPrimitive(engine::nrbf::PrimitiveType::Boolean));
    }
    void operator()(const char* name, const DateTime& value) {
        engine::nrbf::DateTime stamp{static_cast<std::uint64_t>(value.ticks),
                                     static_cast<engine::nrbf::DateTimeKind>(value.kind)};
        object.Add(name, stamp, engine::nrbf::TypeInfo::OfPrimitive(engine::nrbf::PrimitiveType::DateTime));
    }
    template <class E>
    requires std::is_enum_v<E>
    void operator()(const char* name, const E& value) {
        static_assert(kSaveEnumName<E> != nullptr, "an enum stored in the save needs a type name");
        auto boxed = engine::nrbf::MakeObject(kSaveEnumName<E>, std::string(kLibrary));
        boxed->valueType = true;
        boxed->Add("value__", static_cast<std::int32_t>(value),
                   engine::nrbf::TypeInfo::OfPrimitive(engine::nrbf::PrimitiveType::Int32));
        object.Add(name, std::move(boxed),
                   engine::nrbf::TypeInfo::OfClass(kSaveEnumName<E>, std::string(kLibrary)));
    }
};

// Reads the members a record lists; any member that is missing or of another type fails the
// record (a .NET reader refuses such a stream too, and the JSON copy is there to fall back on).
struct MemberReader {
    const engine::nrbf::Object& object;
    bool ok = true;

    bool ReadInt(const engine::nrbf::Value* v, std::int32_t& out);
    void operator()(const char* name, int& value);
    void operator()(const char* name, bool& value);
    void operator()(const char* name, DateTime& value);
    template <class E>
    requires std::is_enum_v<E>
    void operator()(const char* name, E& value) {
        std::int32_t raw = 0;
        if (ok && ReadInt(object.Find(name), raw)) {
            value = static_cast<E>(raw);
        } else {
            ok = false;
        }
    }
};

}  // namespace detail

// The reader's memory cap for a stream that holds a record or a list of them.
template <class T>
struct Budget;
template <class T>
struct Budget<std::shared_ptr<T>> {
    static std::size_t Bytes() { return detail::RecordCost<T>() + (std::size_t{64} << 10); }
};
template <class T>
struct Budget<std::vector<std::shared_ptr<T>>> {
    static std::size_t Bytes() {
        return kMaxListRecords * (detail::RecordCost<T>() + sizeof(engine::nrbf::Value)) +
               (std::size_t{64} << 10);
    }
};

template <class T>
engine::nrbf::Value ToValue(const T& record) {
    auto object = engine::nrbf::MakeObject(T::kTypeName, std::string(kLibrary));
    detail::MemberWriter writer{*object};
    const_cast<T&>(record).Visit(writer);
    return object;
}

template <class T>
engine::nrbf::Value ToValue(const std::shared_ptr<T>& record) {
    return record ? ToValue(*record) : engine::nrbf::Value();
}

template <class T>
engine::nrbf::Value ToValue(const std::vector<std::shared_ptr<T>>& list) {
    std::vector<engine::nrbf::Value> items;
    items.reserve(list.size());
    for (const auto& record : list) {
        items.push_back(ToValue(record));
    }
    return engine::nrbf::MakeList(T::kTypeName, kLibrary, std::move(items));
}

template <class T>
bool FromValue(const engine::nrbf::Value& value, T& out) {
    const engine::nrbf::Object* object = value.AsObject();
    if (object == nullptr || !NameMatches(object->className, T::kTypeName)) {
        return false;
    }
    T record{};
    detail::MemberReader reader{*object};
    record.Visit(reader);
    if (!reader.ok) {
        return false;
    }
    out = std::move(record);
    return true;
}

template <class T>
bool FromValue(const engine::nrbf::Value& value, std::shared_ptr<T>& out) {
    auto record = std::make_shared<T>();
    if (!FromValue(value, *record)) {
        return false;
    }
    out = std::move(record);
    return true;
}

template <class T>
bool FromValue(const engine::nrbf::Value& value, std::vector<std::shared_ptr<T>>& out) {
    const engine::nrbf::Object* object = value.AsObject();
    auto itemClass = object ? ListItemClass(object->className) : std::nullopt;
    if (!itemClass || !NameMatches(*itemClass, T::kTypeName)) {
        return false;
    }
    auto items = engine::nrbf::ListItems(value);
    if (!items || items->size() > kMaxListRecords) {
        return false;
    }
    std::vector<std::shared_ptr<T>> list;
    list.reserve(items->size());
    for (const auto& item : *items) {
        std::shared_ptr<T> record;
        if (!FromValue(item, record)) {
            return false;
        }
        list.push_back(std::move(record));
    }
    out = std::move(list);
    return true;
}

template <class T>
std::vector<std::uint8_t> Encode(const T& value, std::string* error = nullptr) {
    return engine::nrbf::Write(ToValue(value), error);
}

// Nothing when the bytes are not one well-formed stream holding a value of this type.
template <class T>
std::optional<T> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr) {
    auto root = engine::nrbf::Read(bytes, error, Budget<T>::Bytes());
    if (!root) {
        return std::nullopt;
    }
    T out{};
    if (!FromValue(*root, out)) {
        if (error) {
            *error = "the stream holds another type";
        }
        return std::nullopt;
    }
    return out;
}

}  // namespace SaveBinary
