#pragma once
// The script's value: a tagged union of the subtypes the language knows.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IDispatchObject;
class CVariant;

// A (possibly multi-dimensional) array; every lower bound is 0.
struct CVbArray {
    std::vector<int32_t> m_vUpper; // upper bound per dimension; empty = not dimensioned yet
    std::vector<CVariant> m_vData; // row-major
    bool m_bFixed = false;         // declared with bounds by Dim: ReDim is refused

    size_t Count() const;
};

class CVariant {
public:
    // Values are those of VarType.
    enum EType : uint16_t {
        vtEmpty = 0,
        vtNull = 1,
        vtInteger = 2,
        vtLong = 3,
        vtSingle = 4,
        vtDouble = 5,
        vtDate = 7,
        vtString = 8,
        vtObject = 9,
        vtError = 10, // a missing optional argument
        vtBoolean = 11,
        vtByte = 17,
        vtArray = 8204, // array of variants
    };

    CVariant() = default;
    // Written out so that a copy of a number touches no reference count.
    CVariant(const CVariant& o) noexcept : m_eType(o.m_eType), m_n(o.m_n) {
        if (o.m_p)
            m_p = o.m_p;
    }
    CVariant(CVariant&& o) noexcept : m_eType(o.m_eType), m_n(o.m_n), m_p(std::move(o.m_p)) {}
    CVariant& operator=(const CVariant& o) noexcept {
        m_eType = o.m_eType;
        m_n = o.m_n;
        if (m_p || o.m_p)
            m_p = o.m_p;
        return *this;
    }
    CVariant& operator=(CVariant&& o) noexcept {
        m_eType = o.m_eType;
        m_n = o.m_n;
        if (m_p || o.m_p)
            m_p = std::move(o.m_p);
        return *this;
    }
    ~CVariant() = default;

    static CVariant Null() { return CVariant(vtNull); }
    static CVariant Missing() { return CVariant(vtError); }
    static CVariant Bool(bool b) {
        CVariant v(vtBoolean);
        v.m_n = b ? -1 : 0;
        return v;
    }
    static CVariant Integer(int32_t n) { return Int(vtInteger, n); }
    static CVariant Long(int32_t n) { return Int(vtLong, n); }
    static CVariant Byte(int32_t n) { return Int(vtByte, n); }
    static CVariant Double(double d) { return Real(vtDouble, d); }
    // Kept as the double of the float, so that it reads like any other real.
    static CVariant Single(float f) { return Real(vtSingle, static_cast<double>(f)); }
    static CVariant Date(double d) { return Real(vtDate, d); }
    static CVariant String(std::string str) {
        CVariant v(vtString);
        v.m_p = std::make_shared<std::string>(std::move(str));
        return v;
    }
    // A null pointer is Nothing.
    static CVariant Object(std::shared_ptr<IDispatchObject> pObj) {
        CVariant v(vtObject);
        v.m_p = std::move(pObj);
        return v;
    }
    static CVariant Array(std::shared_ptr<CVbArray> pArr) {
        CVariant v(vtArray);
        v.m_p = std::move(pArr);
        return v;
    }
    // The smallest integer subtype that holds n (Integer, Long), else Double.
    static CVariant FromInt64(int64_t n);

    EType Type() const { return m_eType; }
    bool IsEmpty() const { return m_eType == vtEmpty; }
    bool IsNull() const { return m_eType == vtNull; }
    bool IsMissing() const { return m_eType == vtError; }
    bool IsString() const { return m_eType == vtString; }
    bool IsObject() const { return m_eType == vtObject; }
    bool IsNothing() const { return m_eType == vtObject && !m_p; }
    bool IsArray() const { return m_eType == vtArray; }
    bool IsIntegral() const {
        return m_eType == vtInteger || m_eType == vtLong || m_eType == vtByte ||
               m_eType == vtBoolean;
    }
    // Number-like subtypes (Empty and strings excluded).
    bool IsNumber() const {
        return IsIntegral() || m_eType == vtDouble || m_eType == vtDate || m_eType == vtSingle;
    }

    int32_t IntValue() const { return static_cast<int32_t>(m_n); } // for the integral subtypes
    double RealValue() const { return m_d; }                       // for Single, Double, Date
    // Copies of a string value share its bytes; they are copied only when one is changed.
    const std::string& Str() const {
        return m_eType == vtString && m_p ? *static_cast<const std::string*>(m_p.get())
                                          : EmptyStr();
    }
    // True when both are strings holding the same shared bytes.
    bool SharesStr(const CVariant& o) const {
        return m_eType == vtString && o.m_eType == vtString && m_p && m_p == o.m_p;
    }
    // Appends to the string (any other value counts as ""); in place when no other value
    // shares its bytes.
    void AppendStr(std::string_view s);
    // The string's bytes to change in place, when no other value shares them; else null.
    std::string* UniqueStr() {
        return m_eType == vtString && m_p && m_p.use_count() == 1
                   ? static_cast<std::string*>(m_p.get())
                   : nullptr;
    }
    std::shared_ptr<IDispatchObject> Obj() const {
        return m_eType == vtObject ? std::static_pointer_cast<IDispatchObject>(m_p) : nullptr;
    }
    CVbArray* Arr() const {
        return m_eType == vtArray ? static_cast<CVbArray*>(m_p.get()) : nullptr;
    }

    // A copy whose array (if any) no longer shares storage: arrays are values.
    CVariant Detached() const;

private:
    explicit CVariant(EType e) : m_eType(e) {}
    static CVariant Int(EType e, int32_t n) {
        CVariant v(e);
        v.m_n = n;
        return v;
    }
    static CVariant Real(EType e, double d) {
        CVariant v(e);
        v.m_d = d;
        return v;
    }

    static const std::string& EmptyStr();

    EType m_eType = vtEmpty;
    union {
        int64_t m_n = 0; // an int32_t kept whole-word: no partial writes of the union to stall on
        double m_d;
    };
    std::shared_ptr<void> m_p; // the string, object or array of m_eType; shared by copies
};
