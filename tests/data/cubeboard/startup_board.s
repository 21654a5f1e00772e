/* Vector table and reset code of the cubeboard fixture: copies .data, clears .bss and
   calls main. */
  .syntax unified
  .cpu cortex-m3
  .thumb

  .section .text.Reset_Handler,"ax",%progbits
  .global Reset_Handler
  .type Reset_Handler, %function
Reset_Handler:
  ldr r0, =_sdata
  ldr r1, =_edata
  ldr r2, =_sidata
  b copy_check
copy_word:
  ldr r3, [r2], #4
  str r3, [r0], #4
copy_check:
  cmp r0, r1
  bcc copy_word
  ldr r0, =_sbss
  ldr r1, =_ebss
  movs r3, #0
  b zero_check
zero_word:
  str r3, [r0], #4
zero_check:
  cmp r0, r1
  bcc zero_word
  bl main
hang:
  b hang
  .size Reset_Handler, .-Reset_Handler

  .section .text.Default_Handler,"ax",%progbits
  .global Default_Handler
  .type Default_Handler, %function
Default_Handler:
  b Default_Handler
  .size Default_Handler, .-Default_Handler

  .section .isr_vector,"a",%progbits
  .type vectors, %object
vectors:
  .word _estack
  .word Reset_Handler
  .word Default_Handler /* NMI */
  .word Default_Handler /* hard fault */
  .word Default_Handler /* memory management fault */
  .word Default_Handler /* bus fault */
  .word Default_Handler /* usage fault */
  .word 0
  .word 0
  .word 0
  .word 0
  .word Default_Handler /* SVCall */
  .word Default_Handler /* debug monitor */
  .word 0
  .word Default_Handler /* PendSV */
  .word SysTick_Handler
  .size vectors, .-vectors
