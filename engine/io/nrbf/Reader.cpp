#include "engine/io/Nrbf.h"
#include "engine/io/nrbf/Wire.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace engine::nrbf {
namespace {

using wire::Record;

// What a class record says about its members; ClassWithId records reuse it.
struct ClassMeta {
    std::string name;
    std::string library;
    std::vector<std::string> names;
    std::vector<TypeInfo> types;  // empty when the record carried no types
    std::size_t cost = 0;         // model bytes one instance takes
};

class Reader {
public:
    Reader(std::span<const std::uint8_t> in, std::size_t budget)
        : m_in(in), m_budget(std::min(in.size() * kBudgetPerByte + kBudgetFloor, budget)) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader();

    std::optional<Value> Run();
    const char* error() const { return m_in.error(); }

private:
    // The model may take this many bytes per input byte (a one-byte Boolean member costs a whole
    // Member), plus a floor for the null runs of small lists.
    static constexpr std::size_t kBudgetPerByte = 256;
    static constexpr std::size_t kBudgetFloor = std::size_t{1} << 20;

    bool Fail(const char* why) { return m_in.Fail(why); }
    bool Charge(std::size_t bytes);
    bool Register(std::int32_t id, const Value& v);
    bool Count(std::int32_t& n);
    bool ReadLibrary();
    bool ReadTypeExtra(TypeInfo& t);
    bool ReadValue(Value& slot, int depth, std::size_t* nullRun);
    bool ReadRecord(std::uint8_t type, Value& out, int depth);
    bool ReadClass(Record type, Value& out, int depth);
    bool ReadArray(Record type, Value& out, int depth);
    bool ReadItems(Array& a, int depth);
    bool BreakCycles(const Value& root);

    wire::ByteReader m_in;
    std::size_t m_budget;
    std::unordered_map<std::int32_t, Value> m_nodes;  // every object, array and string by id
    std::unordered_map<std::int32_t, std::string> m_libraries;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassMeta>> m_classes;
    std::vector<std::pair<Value*, std::int32_t>> m_fixups;  // references, filled in at the end
    bool m_done = false;
};

Reader::~Reader() {
    if (m_done) {
        return;
    }
    // A rejected graph may hold cycles or long chains of owning links: cut every node loose while
    // the table still owns them all, so freeing neither leaks nor recurses.
    for (auto& [id, v] : m_nodes) {
        if (Object* o = v.AsObject()) {
            std::vector<Member> gone = std::move(o->members);
        } else if (Array* a = v.AsArray()) {
            std::vector<Value> gone = std::move(a->items);
        }
    }
}

bool Reader::Charge(std::size_t bytes) {
    if (bytes > m_budget) {
        return Fail("too large for its input");
    }
    m_budget -= bytes;
    return true;
}

bool Reader::Register(std::int32_t id, const Value& v) {
    if (id == 0) {
        return Fail("object id 0");  // 0 would read as a null reference
    }
    if (!m_nodes.emplace(id, v).second) {
        return Fail("duplicate object id");
    }
    return true;
}

// A count of things of at least a byte each: non-negative and within the rest of the input.
bool Reader::Count(std::int32_t& n) {
    if (!m_in.I32(n)) {
        return false;
    }
    if (n < 0) {
        return Fail("negative count");
    }
    if (static_cast<std::size_t>(n) > m_in.Remaining()) {
        return Fail("truncated");
    }
    return true;
}

bool Reader::ReadLibrary() {
    std::int32_t id = 0;
    std::string name;
    if (!m_in.I32(id) || !m_in.String(name)) {
        return false;
    }
    if (!m_libraries.emplace(id, std::move(name)).second) {
        return Fail("duplicate library id");
    }
    return true;
}

bool Reader::ReadTypeExtra(TypeInfo& t) {
    switch (t.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            std::uint8_t p = 0;
            if (!m_in.U8(p)) {
                return false;
            }
            if (!wire::IsValidPrimitive(p)) {
                return Fail("unknown primitive type");
            }
            t.primitive = static_cast<PrimitiveType>(p);
            return true;
        }
        case BinaryType::SystemClass:
            return m_in.String(t.className);
        case BinaryType::Class: {
            std::int32_t library = 0;
            if (!m_in.String(t.className) || !m_in.I32(library)) {
                return false;
            }
            auto it = m_libraries.find(library);
            if (it == m_libraries.end()) {
                return Fail("unknown library");
            }
            t.libraryName = it->second;
            return true;
        }
        default:
            return true;
    }
}

// A member or array item written as its own record.
bool Reader::ReadValue(Value& slot, int depth, std::size_t* nullRun) {
    std::uint8_t type = 0;
    for (;;) {
        if (!m_in.U8(type)) {
            return false;
        }
        if (type != static_cast<std::uint8_t>(Record::BinaryLibrary)) {
            break;
        }
        if (!ReadLibrary()) {
            return false;
        }
    }
    switch (static_cast<Record>(type)) {
        case Record::ObjectNull:
            slot = {};
            return true;
        case Record::ObjectNullMultiple256:
        case Record::ObjectNullMultiple: {
            if (nullRun == nullptr) {
                return Fail("null run outside an array");
            }
            std::int32_t n = 0;
            if (type == static_cast<std::uint8_t>(Record::ObjectNullMultiple)) {
                if (!m_in.I32(n)) {
                    return false;
                }
            } else {
                std::uint8_t small = 0;
                if (!m_in.U8(small)) {
                    return false;
                }
                n = small;
            }
            if (n < 0) {
                return Fail("negative count");
            }
            if (n == 0) {
                return Fail("empty null run");
            }
            *nullRun = static_cast<std::size_t>(n);
            return true;
        }
        case Record::MemberReference: {
            std::int32_t id = 0;
            if (!m_in.I32(id)) {
                return false;
            }
            m_fixups.emplace_back(&slot, id);
            return true;
        }
        case Record::MemberPrimitiveTyped: {
            std::uint8_t p = 0;
            if (!m_in.U8(p)) {
                return false;
            }
            if (!wire::IsValidPrimitive(p)) {
                return Fail("unknown primitive type");
            }
            return m_in.Primitive(static_cast<PrimitiveType>(p), slot);
        }
        default:
            return ReadRecord(type, slot, depth + 1);
    }
}

// A record that defines an object, array or string with its own id.
bool Reader::ReadRecord(std::uint8_t type, Value& out, int depth) {
    if (depth > kMaxNesting) {
        return Fail("nesting too deep");
    }
    const auto record = static_cast<Record>(type);
    switch (record) {
        case Record::BinaryObjectString: {
            std::int32_t id = 0;
            std::string text;
            if (!m_in.I32(id) || !m_in.String(text)) {
                return false;
            }
            out = std::move(text);
            return Register(id, out);
        }
        case Record::ClassWithId:
        case Record::SystemClassWithMembers:
        case Record::ClassWithMembers:
        case Record::SystemClassWithMembersAndTypes:
        case Record::ClassWithMembersAndTypes:
            return ReadClass(record, out, depth);
        case Record::BinaryArray:
        case Record::ArraySinglePrimitive:
        case Record::ArraySingleObject:
        case Record::ArraySingleString:
            return ReadArray(record, out, depth);
        default:
            return Fail(type > static_cast<std::uint8_t>(Record::ArraySingleString) ? "unknown record type"
                                                                                    : "unexpected record");
    }
}

bool Reader::ReadClass(Record type, Value& out, int depth) {
    std::int32_t id = 0;
    std::shared_ptr<const ClassMeta> meta;
    if (type == Record::ClassWithId) {
        std::int32_t metaId = 0;
        if (!m_in.I32(id) || !m_in.I32(metaId)) {
            return false;
        }
        auto it = m_classes.find(metaId);
        if (it == m_classes.end()) {
            return Fail("unknown class id");
        }
        meta = it->second;
    } else {
        auto fresh = std::make_shared<ClassMeta>();
        std::int32_t count = 0;
        if (!m_in.I32(id) || !m_in.String(fresh->name) || !Count(count)) {
            return false;
        }
        fresh->names.resize(static_cast<std::size_t>(count));
        for (std::string& name : fresh->names) {
            if (!m_in.String(name)) {
                return false;
            }
        }
        if (type == Record::SystemClassWithMembersAndTypes || type == Record::ClassWithMembersAndTypes) {
            if (static_cast<std::size_t>(count) > m_in.Remaining()) {
                return Fail("truncated");
            }
            fresh->types.resize(static_cast<std::size_t>(count));
            for (TypeInfo& t : fresh->types) {
                std::uint8_t bt = 0;
                if (!m_in.U8(bt)) {
                    return false;
                }
                if (bt > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                    return Fail("unknown member type");
                }
                t.binaryType = static_cast<BinaryType>(bt);
            }
            for (TypeInfo& t : fresh->types) {
                if (!ReadTypeExtra(t)) {
                    return false;
                }
            }
        }
        if (type == Record::ClassWithMembers || type == Record::ClassWithMembersAndTypes) {
            std::int32_t library = 0;
            if (!m_in.I32(library)) {
                return false;
            }
            auto it = m_libraries.find(library);
            if (it == m_libraries.end()) {
                return Fail("unknown library");
            }
            fresh->library = it->second;
        }
        fresh->cost = sizeof(Object) + fresh->name.size() + fresh->library.size();
        for (std::size_t i = 0; i < fresh->names.size(); ++i) {
            fresh->cost += sizeof(Member) + fresh->names[i].size();
            if (!fresh->types.empty()) {
                fresh->cost += fresh->types[i].className.size() + fresh->types[i].libraryName.size();
            }
        }
        meta = std::move(fresh);
    }

    // ClassWithId copies the names again, so each instance is paid for.
    if (!Charge(meta->cost)) {
        return false;
    }
    auto object = std::make_shared<Object>();
    object->className = meta->name;
    object->libraryName = meta->library;
    object->valueType = depth > 0;
    object->members.resize(meta->names.size());
    for (std::size_t i = 0; i < meta->names.size(); ++i) {
        object->members[i].name = meta->names[i];
        if (!meta->types.empty()) {
            object->members[i].type = meta->types[i];
        }
    }
    out = Value(object);
    if (!Register(id, out)) {
        return false;
    }
    if (type != Record::ClassWithId) {
        m_classes.emplace(id, meta);
    }
    for (std::size_t i = 0; i < object->members.size(); ++i) {
        Member& m = object->members[i];
        const bool raw = m.type && m.type->binaryType == BinaryType::Primitive;
        if (!(raw ? m_in.Primitive(m.type->primitive, m.value) : ReadValue(m.value, depth, nullptr))) {
            return false;
        }
    }
    return true;
}

bool Reader::ReadArray(Record type, Value& out, int depth) {
    std::int32_t id = 0;
    std::int32_t length = 0;
    TypeInfo itemType;
    if (!m_in.I32(id)) {
        return false;
    }
    if (type == Record::BinaryArray) {
        std::uint8_t shape = 0;
        std::int32_t rank = 0;
        if (!m_in.U8(shape) || !m_in.I32(rank)) {
            return false;
        }
        if (shape > 5) {
            return Fail("unknown array type");
        }
        if (rank != 1) {
            return Fail("array rank is not 1");
        }
        if (!m_in.I32(length)) {
            return false;
        }
        if (shape >= 3) {  // the *Offset shapes carry lower bounds
            std::int32_t lower = 0;
            if (!m_in.I32(lower)) {
                return false;
            }
            if (lower != 0) {
                return Fail("array lower bound is not 0");
            }
        }
        std::uint8_t bt = 0;
        if (!m_in.U8(bt)) {
            return false;
        }
        if (bt > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail("unknown member type");
        }
        itemType.binaryType = static_cast<BinaryType>(bt);
        if (!ReadTypeExtra(itemType)) {
            return false;
        }
    } else {
        if (!m_in.I32(length)) {
            return false;
        }
        if (type == Record::ArraySinglePrimitive) {
            itemType.binaryType = BinaryType::Primitive;
            if (!ReadTypeExtra(itemType)) {
                return false;
            }
        } else {
            itemType.binaryType = type == Record::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
    }
    if (length < 0) {
        return Fail("negative length");
    }
    const auto n = static_cast<std::size_t>(length);
    const bool raw = itemType.binaryType == BinaryType::Primitive;
    if (raw && n > m_in.Remaining() / wire::MinSize(itemType.primitive)) {
        return Fail("truncated");
    }
    if (!Charge(sizeof(Array) + n * sizeof(Value))) {
        return false;
    }
    auto array = std::make_shared<Array>();
    array->itemType = std::move(itemType);
    array->items.resize(n);
    out = Value(array);
    if (!Register(id, out)) {
        return false;
    }
    if (!raw) {
        return ReadItems(*array, depth);
    }
    for (Value& item : array->items) {
        if (!m_in.Primitive(array->itemType.primitive, item)) {
            return false;
        }
    }
    return true;
}

bool Reader::ReadItems(Array& a, int depth) {
    const std::size_t n = a.items.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t run = 0;
        if (!ReadValue(a.items[i], depth, &run)) {
            return false;
        }
        if (run == 0) {
            ++i;
        } else if (run > n - i) {
            return Fail("null run longer than its array");
        } else {
            i += run;  // the slots are null already
        }
    }
    return true;
}

// Depth-first over the owning links: a link to a node still being walked closes a cycle and
// becomes weak, which leaves the owning links acyclic. Their depth is capped too, since freeing a
// chain recurses once per link.
bool Reader::BreakCycles(const Value& root) {
    struct Frame {
        Object* object;
        Array* array;
        std::size_t next;
        int height;
        const void* key() const { return object ? static_cast<const void*>(object) : array; }
        std::size_t size() const { return object ? object->members.size() : array->items.size(); }
        Value& slot(std::size_t i) const { return object ? object->members[i].value : array->items[i]; }
    };
    struct Mark {
        bool done = false;
        int height = 0;
    };
    std::unordered_map<const void*, Mark> marks;
    std::vector<Frame> stack;

    auto walk = [&](const Value& start) {
        Frame first{start.AsObject(), start.AsArray(), 0, 0};
        if (first.key() == nullptr || marks.contains(first.key())) {
            return true;
        }
        marks.emplace(first.key(), Mark{});
        stack.push_back(first);
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < f.size()) {
                Value& slot = f.slot(f.next++);
                Frame child{slot.AsObject(), slot.AsArray(), 0, 0};
                if (child.key() == nullptr || slot.IsWeak()) {
                    continue;
                }
                auto it = marks.find(child.key());
                if (it == marks.end()) {
                    marks.emplace(child.key(), Mark{});
                    stack.push_back(child);  // `f` is stale from here on
                } else if (!it->second.done) {
                    slot = slot.Weakened();
                } else {
                    f.height = std::max(f.height, it->second.height + 1);
                }
                continue;
            }
            const Frame done = f;
            stack.pop_back();
            if (done.height > kMaxLinkDepth) {
                return Fail("links nested too deep");
            }
            marks[done.key()] = Mark{true, done.height};
            if (!stack.empty()) {
                stack.back().height = std::max(stack.back().height, done.height + 1);
            }
        }
        return true;
    };

    if (!walk(root)) {
        return false;
    }
    // Nodes the root never reaches are freed with the table; they must be acyclic as well.
    for (auto& [id, v] : m_nodes) {
        if (!walk(v)) {
            return false;
        }
    }
    return true;
}

std::optional<Value> Reader::Run() {
    std::uint8_t type = 0;
    std::int32_t rootId = 0;
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!m_in.U8(type)) {
        return std::nullopt;
    }
    if (type != static_cast<std::uint8_t>(Record::Header)) {
        Fail("not a serialization stream");
        return std::nullopt;
    }
    if (!m_in.I32(rootId) || !m_in.I32(headerId) || !m_in.I32(major) || !m_in.I32(minor)) {
        return std::nullopt;
    }
    if (major != 1 || minor != 0) {
        Fail("unsupported stream version");
        return std::nullopt;
    }
    for (;;) {
        if (!m_in.U8(type)) {
            return std::nullopt;
        }
        if (type == static_cast<std::uint8_t>(Record::MessageEnd)) {
            break;
        }
        if (type == static_cast<std::uint8_t>(Record::BinaryLibrary)) {
            if (!ReadLibrary()) {
                return std::nullopt;
            }
            continue;
        }
        Value top;
        if (!ReadRecord(type, top, 0)) {
            return std::nullopt;
        }
    }
    if (m_in.Remaining() != 0) {
        Fail("bytes after the end of the stream");
        return std::nullopt;
    }
    for (auto [slot, id] : m_fixups) {
        auto it = m_nodes.find(id);
        if (it == m_nodes.end()) {
            Fail("reference to an id that never appears");
            return std::nullopt;
        }
        *slot = it->second;
    }
    auto root = m_nodes.find(rootId);
    if (root == m_nodes.end()) {
        Fail("root id never appears");
        return std::nullopt;
    }
    if (!BreakCycles(root->second)) {
        return std::nullopt;
    }
    m_done = true;
    return root->second;
}

}  // namespace

std::optional<Value> Read(std::span<const std::uint8_t> bytes, std::string* error) {
    return Read(bytes, error, std::numeric_limits<std::size_t>::max());
}

std::optional<Value> Read(std::span<const std::uint8_t> bytes, std::string* error, std::size_t memoryBudget) {
    Reader reader(bytes, memoryBudget);
    std::optional<Value> root = reader.Run();
    if (!root && error != nullptr) {
        *error = reader.error() ? reader.error() : "unreadable";
    }
    return root;
}

}  // namespace engine::nrbf
