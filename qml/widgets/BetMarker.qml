import QtQuick
import Tallowick

// The chips a seat has in front of it on this street.
MoneyDisplay {
    role: "wager"
    number_size: 19
    width: 104
    height: 28
    function update_amount(chips, blind, use_bb) {
        set_amount(chips, blind, use_bb)
    }
}
