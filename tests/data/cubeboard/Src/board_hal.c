/* Registers of qemu's stm32vldiscovery: USART1 carries the trace frames, SysTick counts
   milliseconds. */
#include "board_hal.h"

#define REG(address) (*(volatile uint32_t*)(address))
#define RCC_APB2ENR REG(0x40021018u)
#define GPIOA_CRH REG(0x40010804u)
#define USART1_SR REG(0x40013800u)
#define USART1_DR REG(0x40013804u)
#define USART1_BRR REG(0x40013808u)
#define USART1_CR1 REG(0x4001380Cu)
#define SYST_CSR REG(0xE000E010u)
#define SYST_RVR REG(0xE000E014u)
#define SYST_CVR REG(0xE000E018u)

#define CORE_CLOCK 24000000u
#define USART_SR_TXE (1u << 7)

/* Counts SysTick interrupts. It is volatile because the handler changes it between HAL_GetTick
   reads. */
static volatile uint32_t halTick = 0;

void SysTick_Handler(void);

void SysTick_Handler(void)
{
    halTick++;
}

void HAL_Init(void)
{
    /* 24000000 / 1000 − 1 = 23999, so the counter reloads every 24000 core clocks, which is one
       millisecond at 24 MHz. */
    SYST_RVR = CORE_CLOCK / 1000u - 1u;
    SYST_CVR = 0;
    SYST_CSR = 7;
}

uint32_t HAL_GetTick(void)
{
    return halTick;
}

void MX_USART1_UART_Init(UART_HandleTypeDef* huart)
{
    RCC_APB2ENR |= (1u << 14) | (1u << 2);
    GPIOA_CRH = (GPIOA_CRH & ~(0xFu << 4)) | (0xBu << 4);
    /* The divider comes from the handle, so 115200 gives 208. baudRate must not be zero. */
    USART1_BRR = CORE_CLOCK / huart->baudRate;
    USART1_CR1 = (1u << 13) | (1u << 3);
}

void HAL_UART_Transmit(UART_HandleTypeDef* huart, uint8_t* data, uint32_t len)
{
    uint32_t i;

    (void)huart;
    for (i = 0; i < len; i++) {
        /* Every byte waits on the TXE bit, so the call blocks until the last byte is in the data
           register. */
        while ((USART1_SR & USART_SR_TXE) == 0) {
        }
        USART1_DR = data[i];
    }
}
