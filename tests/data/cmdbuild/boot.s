/* Vector table and reset code: the stack, then main, and a halt when it returns. */
    .syntax unified
    .cpu cortex-m3
    .thumb

    .section .isr_vector, "a", %progbits
    .word _estack
    .word Reset_Handler

    .text
    .thumb_func
    .global Reset_Handler
Reset_Handler:
    bl main
halt:
    b halt
