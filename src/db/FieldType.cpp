#include "db/FieldType.h"

namespace db {

FieldFamily fieldFamily(FieldType type) {
    switch (type) {
        case FieldType::String:
        case FieldType::FixedChar:
        case FieldType::WideString:
        case FieldType::Memo:
        case FieldType::FmtMemo:
        case FieldType::OraClob:
            return FieldFamily::Text;
        case FieldType::Smallint:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::Largeint:
        case FieldType::AutoInc:
            return FieldFamily::Integer;
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::FMTBcd:
            return FieldFamily::Float;
        case FieldType::Date:
            return FieldFamily::Date;
        case FieldType::Time:
            return FieldFamily::Time;
        case FieldType::DateTime:
        case FieldType::TimeStamp:
            return FieldFamily::DateTime;
        case FieldType::Boolean:
            return FieldFamily::Boolean;
        case FieldType::Bytes:
        case FieldType::VarBytes:
        case FieldType::Blob:
        case FieldType::Graphic:
        case FieldType::TypedBinary:
        case FieldType::OraBlob:
            return FieldFamily::Binary;
        default:
            return FieldFamily::Other;
    }
}

}  // namespace db
