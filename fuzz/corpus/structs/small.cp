// a comment
struct Header // a header
{
    char magic[4];   // "ZVD2"
    u4 size;
    s2 count[3];
    f8 value;        // a double
};

struct Other
{
    u1 a; u8 b; s8 c[2]; f4 d;
};
