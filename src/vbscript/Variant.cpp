#include "vbscript/Variant.h"

size_t CVbArray::Count() const {
    if (m_vUpper.empty())
        return 0;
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
    if (m_eType != vtArray || !m_pArr)
        return *this;
    CVariant v(vtArray);
    v.m_pArr = std::make_shared<CVbArray>(*m_pArr);
    v.m_pArr->m_bFixed = false;
    for (CVariant& e : v.m_pArr->m_vData)
        if (e.IsArray())
            e = e.Detached();
    return v;
}

const std::string& CVariant::EmptyStr() {
    static const std::string s;
    return s;
}

void CVariant::AppendStr(std::string_view s) {
    if (!m_pStr)
        m_pStr = std::make_shared<std::string>(s);
    else if (m_pStr.use_count() == 1)
        m_pStr->append(s);
    else {
        auto p = std::make_shared<std::string>();
        p->reserve(m_pStr->size() + s.size());
        p->append(*m_pStr).append(s);
        m_pStr = std::move(p);
    }
}
