/*
 * Holds the parts of the script value that deal with array size, integer subtypes and shared
 * storage.
 */
#include "vbscript/Variant.h"

size_t CVbArray::Count() const {
    if (m_vUpper.empty())
        return 0;
    // Upper bounds are inclusive, so bounds (2, 3) give 3 * 4 = 12 elements.
    size_t n = 1;
    for (int32_t u : m_vUpper)
        n *= static_cast<size_t>(u + 1);
    return n;
}

CVariant CVariant::FromInt64(int64_t n) {
    if (n >= -32768 && n <= 32767)
        return Integer(static_cast<int32_t>(n));
    if (n >= INT32_MIN && n <= INT32_MAX)
        return Long(static_cast<int32_t>(n));
    return Double(static_cast<double>(n));
}

CVariant CVariant::Detached() const {
    if (m_eType != vtArray || !m_p)
        return *this;
    auto pArr = std::make_shared<CVbArray>(*Arr());
    pArr->m_bFixed = false;
    // Copying the elements copied only pointers to inner arrays, so each of those is detached in
    // turn.
    for (CVariant& e : pArr->m_vData)
        if (e.IsArray())
            e = e.Detached();
    return Array(std::move(pArr));
}

const std::string& CVariant::EmptyStr() {
    static const std::string s;
    return s;
}

void CVariant::AppendStr(std::string_view s) {
    if (m_eType == vtString && m_p && m_p.use_count() == 1) {
        static_cast<std::string*>(m_p.get())->append(s);
        return;
    }
    // Other values may share the old bytes, so the joined text goes into a new string.
    auto p = std::make_shared<std::string>();
    p->reserve(Str().size() + s.size());
    p->append(Str()).append(s);
    m_p = std::move(p);
    m_eType = vtString;
}
