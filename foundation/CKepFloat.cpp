#include "foundation/CKepFloat.h"

std::ostream& operator<<(std::ostream& stream, CKepFloat value) {
    return stream << value.ToDouble();
}
